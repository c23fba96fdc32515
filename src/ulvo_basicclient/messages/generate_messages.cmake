# Generates the message layer from the configured interface header (cmake -P, run by the build):
#   SOAPCPP2  the stub compiler
#   HEADER    the configured interface header
#   OUT       the folder of the generated sources
#   SHARDS    how many translation units the serializers are spread over
# soapcpp2 writes the client side (stubs, call functions, serializers split over many small files) and one
# schema per namespace. Its serializer files are then gathered into SHARDS units that compile in parallel
# (their number is fixed, so the build knows its sources before soapcpp2 ever ran), and the namespace table
# is written in the order of the header's namespace declarations.

set(stage ${OUT}/stage)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})

# -c++11: scoped enumerations; -C: client side only; -L: no client library wrapper; -x: no sample messages;
# -f: serializers split into files of at most that many types.
execute_process(
  COMMAND ${SOAPCPP2} -c++11 -C -L -x -f20 -d ${stage} ${HEADER}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "soapcpp2 failed:\n${output}")
endif()
# The header must compile cleanly: a warning is a fault of the declarations.
if(output MATCHES "WARNING|[Ww]arning:")
  message(FATAL_ERROR "soapcpp2 warned:\n${output}")
endif()

# The namespace table in the header's order (soapcpp2 orders its own table by first use). The envelope,
# encoding and schema rows come first, as the runtime wants them.
file(STRINGS ${HEADER} declarations REGEX "^//gsoap [A-Za-z0-9]+ schema namespace:")
file(STRINGS ${stage}/LoginBinding.nsmap generated_rows REGEX "^[ \t]*{ \"")
set(rows "")
foreach(prefix SOAP-ENV SOAP-ENC xsi xsd)
  list(APPEND order ${prefix})
endforeach()
foreach(declaration ${declarations})
  string(REGEX REPLACE "^//gsoap ([A-Za-z0-9]+) schema namespace:.*" "\\1" prefix "${declaration}")
  list(APPEND order ${prefix})
endforeach()
list(LENGTH order wanted)
list(LENGTH generated_rows generated)
if(NOT wanted EQUAL generated)
  message(FATAL_ERROR "the namespace table has ${generated} rows, the header declares ${wanted}")
endif()
foreach(prefix ${order})
  set(found "")
  foreach(row ${generated_rows})
    if(row MATCHES "^[ \t]*{ \"${prefix}\",")
      string(STRIP "${row}" found)
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "no namespace row for ${prefix}")
  endif()
  string(APPEND rows "  ${found}\n")
endforeach()
file(WRITE ${stage}/namespace_rows.inc "${rows}")

# Gather the serializer files into the shards, round robin.
file(GLOB serializer_files RELATIVE ${stage} ${stage}/soapC_*.cpp)
list(SORT serializer_files)
math(EXPR last_shard "${SHARDS} - 1")
foreach(shard RANGE ${last_shard})
  set(shard_${shard} "// Generated: a share of the message serializers.\n#include \"runtime_callbacks.h\"\n")
endforeach()
set(index 0)
foreach(file ${serializer_files})
  math(EXPR shard "${index} % ${SHARDS}")
  string(APPEND shard_${shard} "#include \"${file}\"\n")
  math(EXPR index "${index} + 1")
endforeach()
foreach(shard RANGE ${last_shard})
  file(WRITE ${stage}/serializers_${shard}.cpp "${shard_${shard}}")
endforeach()
file(WRITE ${stage}/client_calls.cpp
     "// Generated: the call functions.\n#include \"runtime_callbacks.h\"\n#include \"soapClient.cpp\"\n")

# Replace the previous output only where it changed, so that an unchanged result compiles nothing again.
file(GLOB previous ${OUT}/*)
foreach(old ${previous})
  get_filename_component(name ${old} NAME)
  if(NOT IS_DIRECTORY ${old} AND NOT EXISTS ${stage}/${name})
    file(REMOVE ${old})
  endif()
endforeach()
file(GLOB results RELATIVE ${stage} ${stage}/*)
foreach(name ${results})
  file(COPY_FILE ${stage}/${name} ${OUT}/${name} ONLY_IF_DIFFERENT)
endforeach()
file(REMOVE_RECURSE ${stage})
