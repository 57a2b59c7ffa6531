# Fails when a source file differs from what clang-format makes of it.
file(GLOB_RECURSE sources ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
     ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
                RESULT_VARIABLE rc ERROR_VARIABLE ud)
if(NOT rc EQUAL 0)
  string(SUBSTRING "${ud}" 0 3000 kort)
  message(FATAL_ERROR "Koden følger ikke .clang-format (kør målet format):\n${kort}")
endif()
