# Files compiled on their own instead of in their target's batches (see Tenmora.cmake): each
# defines an internal helper under a name another file of its batch also uses, or brings in a
# namespace that makes a later file's names ambiguous. A new file that clashes in its batch is
# added here (or its helper renamed). Paths are relative to the source folder; a pattern covers
# files added later too (each report of the printing folder registers itself under one name).
set(TENMORA_UNITY_EXCEPTIONS
    # Defines the test programs' main: in a batch it would come into every bench that links the
    # support library.
    tests/support/TestRegistry.cpp
    common/AccountingCodes.cpp
    configure/frmConnect.cpp
    configure/frmDefaultHandlers.cpp
    configure/frmOptFields.cpp
    configure/frmScale.cpp
    platform/settings/UserSettings.cpp
    program/applicants/OfferScreenRules.cpp
    program/applicants/OpeningDocuments.cpp
    program/applicants/UnitMatching.cpp
    program/applicants/frmApplicantFields.cpp
    program/applicants/frmOffer.cpp
    program/documents/DocumentDeletion.cpp
    program/documents/DocumentDetails.cpp
    program/documents/TransactionLists.cpp
    program/documents/frmDocument.cpp
    program/documents/frmRent.cpp
    program/export/InvoiceExport.cpp
    program/household/HouseholdWrite.cpp
    program/properties/UnitRules.cpp
    program/properties/UnitStore.cpp
    program/properties/frmUnit.cpp
    program/session/FiscalYears.cpp
    program/session/UserCheck.cpp
    program/session/frmLogin.cpp
    program/session/frmPassword.cpp
    report/core/ReportDispatch.cpp
    report/core/frmEmail.cpp
    report/core/frmExport.cpp
    report/printing/*Reports.cpp
    setup/frmPassword.cpp
    tests/applicant-data/tst_ApplicantDelete.cpp
    tests/applicant-data/tst_Household.cpp
    tests/common/tst_DateLiterals.cpp
    tests/common/tst_EntryLists.cpp
    tests/documents/tst_ChargeRules.cpp
    tests/documents/tst_ChargeScreen.cpp
    tests/documents/tst_RentDetailScreen.cpp
    tests/documents/tst_RentRun.cpp
    tests/export/tst_InvoiceExport.cpp
    tests/export/tst_ReceiptExport.cpp
    tests/export/tst_ReceiptProcedures.cpp
    tests/finder-accounting/tst_FinderPaging.cpp
    tests/lists/tst_ArrearsList.cpp
    tests/offers/tst_Acceptance.cpp
    tests/offers/tst_ApplicantOffers.cpp
    tests/offers/tst_IncomeTotals.cpp
    tests/offers/tst_OfferProcedures.cpp
    tests/offers/tst_OfferScreen.cpp
    tests/payments/tst_DocumentDetails.cpp
    tests/payments/tst_DocumentScreen.cpp
    tests/payments/tst_PaymentSave.cpp
    tests/propreports/tst_ConfigReports.cpp
    tests/report/tst_Email.cpp
    tests/rules/tst_Proration.cpp
    tests/rules/tst_RuleLookups.cpp
    tests/movetenant/tst_MoveSchedule.cpp
    tests/tenants/tst_ScheduleWriters.cpp
    tests/tenants/tst_TenancyScreen.cpp
    tests/tenants/tst_TenancyStore.cpp
    tests/tenants/tst_TenantLedger.cpp
)

# Source properties are seen only by targets of the folder that sets them, so they are set in
# every folder.
function(tenmora_apply_unity_exceptions)
    set(_dirs ${CMAKE_SOURCE_DIR})
    set(_all)
    while(_dirs)
        list(POP_FRONT _dirs _dir)
        list(APPEND _all ${_dir})
        get_property(_subs DIRECTORY ${_dir} PROPERTY SUBDIRECTORIES)
        list(APPEND _dirs ${_subs})
    endwhile()
    list(TRANSFORM TENMORA_UNITY_EXCEPTIONS PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE _patterns)
    file(GLOB _files ${_patterns})
    set_source_files_properties(${_files} DIRECTORY ${_all} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
