# Shared build helpers.

# Every target compiles its sources in batches ("unity build"): each batch is one translation
# unit, so the inline code of the Qt headers is compiled, and the precompiled header below
# loaded, once per batch instead of once per file; a cold build takes a fraction of the time.
# Files of a batch share one scope: two files of a target that both define a helper of the same
# name in an anonymous namespace (or as static) no longer compile together. The compiler says so
# at once; rename one of the two helpers, or, where that is not wanted, keep the file out of the
# batches with
#     set_source_files_properties(File.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# in its folder's CMakeLists.txt. TENMORA_UNITY_BUILD=OFF builds file by file.
option(TENMORA_UNITY_BUILD "Compile each target's sources in batches" ON)
set(CMAKE_UNITY_BUILD ${TENMORA_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)

# lld links the test programs several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" TENMORA_HAVE_LLD)
if(TENMORA_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# Qt headers are the bulk of every translation unit: they are precompiled once, by one
# small target, and every other target reuses that header.
add_library(tenmora_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
# No classes of its own: no moc step, and no second object that would only load the header.
set_target_properties(tenmora_pch PROPERTIES AUTOMOC OFF)
target_link_libraries(tenmora_pch PUBLIC Qt6::Widgets Qt6::Sql)
target_precompile_headers(tenmora_pch PRIVATE
    <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets> <QtSql/QtSql>)

function(tenmora_use_pch target)
    target_precompile_headers(${target} REUSE_FROM tenmora_pch)
endfunction()

# For the few targets that stay away from widgets, whose Qt macros differ from the shared header's:
# they share a second, smaller header.
add_library(tenmora_core_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
set_target_properties(tenmora_core_pch PROPERTIES AUTOMOC OFF)
target_link_libraries(tenmora_core_pch PUBLIC Qt6::Core Qt6::Sql)
target_precompile_headers(tenmora_core_pch PRIVATE <QtCore/QtCore> <QtSql/QtSql>)

function(tenmora_use_core_pch target)
    target_precompile_headers(${target} REUSE_FROM tenmora_core_pch)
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

# Test code is compiled on every CI run and runs for seconds: it is built with light optimisation
# and line tables only, which halves its compile time. The libraries and the program it drives
# keep the build type's full optimisation and debug information. (GCC keeps using the shared
# precompiled header: only the optimisation macro differs.)
function(tenmora_light_test_code target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1 -g1>)
    endif()
endfunction()

# tenmora_add_test(<name> SOURCES ... [LIBS ...])
# One Qt Test executable per area; CTest runs it headless.
function(tenmora_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE tenmora_testsupport Qt6::Test ${T_LIBS})
    tenmora_use_pch(${name})
    tenmora_light_test_code(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACK_DUMP=1;TENMORA_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
        TIMEOUT 600)
endfunction()
