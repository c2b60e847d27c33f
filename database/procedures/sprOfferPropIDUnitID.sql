-- procedure: sprOfferPropIDUnitID
-- param: PID int in
-- param: UID int in
SELECT [ID], [Applicant_ID], [Property_ID], [Unit_ID], [Status], [StatusChange], [OfferRent], [OfferDate],
       [OfferExpires], [DateAvail], [ProMoveIn], [Comment], [Entered], [EnteredBy], [Maintained], [MaintainedBy]
FROM [Offer]
WHERE [Property_ID] = :PID AND [Unit_ID] = :UID
ORDER BY [ID];
