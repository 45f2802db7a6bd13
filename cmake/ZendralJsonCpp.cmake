# JsonCpp, compiled from the Debian source package that tools/setup.sh unpacks.
if(NOT ZENDRAL_JSONCPP_DIR OR NOT EXISTS "${ZENDRAL_JSONCPP_DIR}/src/lib_json/json_reader.cpp")
  message(FATAL_ERROR "JsonCpp sources not found (ZENDRAL_JSONCPP_DIR='${ZENDRAL_JSONCPP_DIR}'): run tools/setup.sh")
endif()
set(_jsrc ${ZENDRAL_JSONCPP_DIR}/src/lib_json)
add_library(jsoncpp STATIC ${_jsrc}/json_reader.cpp ${_jsrc}/json_value.cpp ${_jsrc}/json_writer.cpp)
target_include_directories(jsoncpp SYSTEM PUBLIC ${ZENDRAL_JSONCPP_DIR}/include)
target_include_directories(jsoncpp PRIVATE ${_jsrc})
