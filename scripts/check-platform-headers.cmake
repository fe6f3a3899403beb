# Fails when a source includes a header of the operating system (POSIX, Windows, macOS) outside
# the places kept for them: src/platform and tests/support/platform (one file per concern and
# system), and the simulator with its tests (sim, tests/sim), which serves a pseudo-terminal and
# is POSIX only. Everything else goes through those files or Qt, so that it builds everywhere.
# A CMake script, so that it runs wherever the build does:
#   cmake [-DSOURCE_DIR=DIR] -P scripts/check-platform-headers.cmake
if(NOT SOURCE_DIR)
    get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

# POSIX and other Unix headers, the Windows API's and C runtime's own, and macOS frameworks.
set(system "unistd|fcntl|sys/[a-z_/]+|termios|pwd|grp|poll|dirent|pthread|spawn|pty|util|libutil"
           "|dlfcn|sched|syslog|signal|utime|glob|fnmatch|libgen|netdb|netinet/[a-z_]+"
           "|arpa/[a-z_]+|linux/[a-z_]+|mach/[a-z_]+|windows|winbase|winnt|winsock2?|io|direct"
           "|process|shlobj|shellapi|CoreFoundation/[A-Za-z]+|IOKit/[A-Za-z/]+|Carbon/Carbon")
string(JOIN "" system ${system})
set(include "^[ \t]*#[ \t]*include[ \t]*[<\"](${system})\\.h[>\"]")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/src/* ${SOURCE_DIR}/tests/* ${SOURCE_DIR}/bench/* ${SOURCE_DIR}/sim/*
     ${SOURCE_DIR}/fuzz/* ${SOURCE_DIR}/packaging/*)
set(found)
foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|h|mm|in)$" OR
       source MATCHES "^(src/platform|tests/support/platform|sim|tests/sim)/")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "${include}")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        list(APPEND found "  ${source}: ${line}")
    endforeach()
endforeach()
if(found)
    list(JOIN found "\n" found)
    message(FATAL_ERROR "System headers outside src/platform and tests/support/platform:\n"
                        "${found}\nPut the call behind a function of those folders (a branch "
                        "for each system).")
endif()
message(STATUS "No system header outside the platform files")
