# Shared build helpers.

# Qt headers are the bulk of every translation unit: they are precompiled once, by one
# small target, and every other target reuses that header.
add_library(tenmora_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
target_link_libraries(tenmora_pch PUBLIC Qt6::Widgets Qt6::Sql)
target_precompile_headers(tenmora_pch PRIVATE
    <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets> <QtSql/QtSql>)

function(tenmora_use_pch target)
    target_precompile_headers(${target} REUSE_FROM tenmora_pch)
endfunction()

# For the few targets that stay away from widgets, whose Qt macros differ from the shared header's.
function(tenmora_use_core_pch target)
    target_precompile_headers(${target} PRIVATE <QtCore/QtCore> <QtSql/QtSql>)
endfunction()

# tenmora_add_library(<name> [CORE_ONLY] [SOURCES ...] [LIBS ...])
# A shared library of the project; more sources may be added later with target_sources().
function(tenmora_add_library name)
    cmake_parse_arguments(L "CORE_ONLY" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} SHARED ${L_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_LIBS})
    if(L_CORE_ONLY)
        tenmora_use_core_pch(${name})
    else()
        tenmora_use_pch(${name})
    endif()
endfunction()

# tenmora_add_test(<name> SOURCES ... [LIBS ...])
# One Qt Test executable per area; CTest runs it headless.
function(tenmora_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE tenmora_testsupport Qt6::Test ${T_LIBS})
    tenmora_use_pch(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACK_DUMP=1;TENMORA_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
        TIMEOUT 600)
endfunction()
