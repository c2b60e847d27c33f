-- procedure: sprOffersByAppl
-- param: AID int in
-- The order in which they were made: first, second, third offer.
SELECT [ID], [Applicant_ID], [Property_ID], [Unit_ID], [Status], [StatusChange], [OfferRent], [OfferDate],
       [OfferExpires], [DateAvail], [ProMoveIn], [Comment], [Entered], [EnteredBy], [Maintained], [MaintainedBy]
FROM [Offer]
WHERE [Applicant_ID] = :AID
ORDER BY [ID];
