# CLI11 and nlohmann/json are header-only Debian packages, used by the map library and the command
# line. The cross build cannot take /usr/include itself (its C library headers would shadow
# mingw's), so it gets a copy of just these two; the target header_packages carries it.
set(header_packages_dir ${CMAKE_BINARY_DIR}/header_packages)
foreach(package CLI nlohmann)
  if(NOT EXISTS /usr/include/${package})
    message(FATAL_ERROR "/usr/include/${package} is missing: run scripts/setup.sh")
  endif()
  file(COPY /usr/include/${package} DESTINATION ${header_packages_dir})
endforeach()
add_library(header_packages INTERFACE)
target_include_directories(header_packages SYSTEM INTERFACE ${header_packages_dir})
