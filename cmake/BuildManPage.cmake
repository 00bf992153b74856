# cmake -DSCDOC=... -DSOURCE=page.scd -DOUTPUT=page.gz -DRELEASE_DATE=YYYY-MM-DD -P BuildManPage.cmake
# The page carries the release date rather than the day of the build, and the gzip header no
# name or time, so that two builds of one version give the same bytes.
execute_process(COMMAND date -u -d "${RELEASE_DATE} 12:00" +%s OUTPUT_VARIABLE epoch
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(name ${OUTPUT} NAME_WLE)
set(page ${OUTPUT}.tmp)
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch} ${SCDOC}
                INPUT_FILE ${SOURCE} OUTPUT_FILE ${page} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${page})
  message(FATAL_ERROR "scdoc could not build ${name} from ${SOURCE}")
endif()
execute_process(COMMAND gzip -9nc ${page} OUTPUT_FILE ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${page})
