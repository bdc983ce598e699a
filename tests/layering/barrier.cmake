# Builds the probes of tests/layering/CMakeLists.txt one after the other: each lower
# layer's probe that includes a higher layer's header must fail for that header only,
# and each probe that includes an allowed header must build.
#   cmake -DBUILD_DIR=<build> -DALLOWED=<probe;...> -DBARRED=<probe=header;...> -P barrier.cmake
cmake_minimum_required(VERSION 3.25)
set(faults "")
foreach(probe ${ALLOWED})
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${probe}
                    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        string(APPEND faults "${probe} should build:\n${out}\n")
    endif()
endforeach()
foreach(entry ${BARRED})
    string(REPLACE "=" ";" entry ${entry})
    list(GET entry 0 probe)
    list(GET entry 1 header)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${probe}
                    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
    string(REPLACE "." "\\." pattern ${header})
    # GCC: "x/y.h: No such file or directory"; clang: "'x/y.h' file not found".
    if(status EQUAL 0)
        string(APPEND faults "${probe} built: ${header} is seen from below\n")
    elseif(NOT out MATCHES "${pattern}(: No such file|' file not found)")
        string(APPEND faults "${probe} failed, but not for want of ${header}:\n${out}\n")
    endif()
endforeach()
if(faults)
    message(FATAL_ERROR "${faults}")
endif()
