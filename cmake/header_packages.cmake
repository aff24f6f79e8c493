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

# Boost's Asio and Beast (serve's HTTP server) are header-only as well, and large: the cross build
# gets a folder that holds only a link to them. Linked by what includes them alone.
if(NOT EXISTS /usr/include/boost/beast.hpp)
  message(FATAL_ERROR "/usr/include/boost/beast.hpp is missing: run scripts/setup.sh")
endif()
set(boost_headers_dir ${CMAKE_BINARY_DIR}/boost_headers)
file(MAKE_DIRECTORY ${boost_headers_dir})
file(CREATE_LINK /usr/include/boost ${boost_headers_dir}/boost SYMBOLIC)
add_library(boost_headers INTERFACE)
target_include_directories(boost_headers SYSTEM INTERFACE ${boost_headers_dir})
if(WIN32)
  # Asio's sockets come from Winsock.
  target_link_libraries(boost_headers INTERFACE ws2_32 mswsock)
endif()
