-- procedure: sprAutoNumbers
SELECT [ANApplicant], [ApplPrefix], [ApplNumber],
       [ANTenant], [TentPrefix], [TentNumber],
       [ANProperty], [PropPrefix], [PropNumber],
       [ANCharge], [ChaPrefix], [ChaNumber],
       [ANPayment], [PayPrefix], [PayNumber],
       [ANPrepay], [PrepayPrefix], [PrePayNumber],
       [ANCredit], [CreditPrefix], [CreditNumber]
FROM [AutoNumber]
WHERE [ID] = 1;
