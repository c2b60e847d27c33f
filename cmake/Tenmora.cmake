# Shared build helpers.

# Qt headers are the bulk of every translation unit, so each target precompiles them.
function(tenmora_use_pch target)
    target_precompile_headers(${target} PRIVATE
        <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets> <QtSql/QtSql>)
endfunction()

# tenmora_add_library(<name> [SOURCES ...] [LIBS ...])
# A shared library of the project; more sources may be added later with target_sources().
function(tenmora_add_library name)
    cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} SHARED ${L_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_LIBS})
    tenmora_use_pch(${name})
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
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TENMORA_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
        TIMEOUT 600)
endfunction()
