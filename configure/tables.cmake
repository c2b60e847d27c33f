# The configuration table dialogs and the rules beside them.
target_sources(DWKConfigure PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TableDialogs.h ${CMAKE_CURRENT_LIST_DIR}/TableDialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AutoNumberRules.h ${CMAKE_CURRENT_LIST_DIR}/AutoNumberRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frmAutoNum.h ${CMAKE_CURRENT_LIST_DIR}/frmAutoNum.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SecurityRules.h ${CMAKE_CURRENT_LIST_DIR}/SecurityRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frmSecurity.h ${CMAKE_CURRENT_LIST_DIR}/frmSecurity.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IncomeFieldRules.h ${CMAKE_CURRENT_LIST_DIR}/IncomeFieldRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frmIncome.h ${CMAKE_CURRENT_LIST_DIR}/frmIncome.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScaleRules.h ${CMAKE_CURRENT_LIST_DIR}/ScaleRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frmScale.h ${CMAKE_CURRENT_LIST_DIR}/frmScale.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProratedRules.h ${CMAKE_CURRENT_LIST_DIR}/ProratedRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frmProrated.h ${CMAKE_CURRENT_LIST_DIR}/frmProrated.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OptionalFieldRules.h ${CMAKE_CURRENT_LIST_DIR}/OptionalFieldRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frmOptFields.h ${CMAKE_CURRENT_LIST_DIR}/frmOptFields.cpp
)
target_link_libraries(DWKConfigure PUBLIC tenmora_platform_ui)
