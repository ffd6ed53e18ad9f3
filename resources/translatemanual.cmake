# Run at build time (cmake -P) by resources/CMakeLists.txt: writes the translated pages of the
# manual with po4a and the resource file that compiles them into the program with the English
# manual.
#   PO4A         the po4a program
#   SOURCE_DIR   the project's top folder, against which po4a.cfg names its files
#   CONFIG       po4a.cfg
#   MANUAL_DIR   the English manual (docs/manual)
#   OUTPUT_DIR   folder of the translated pages: <OUTPUT_DIR>/manual/<lang>/<page>.html
#   QRC          the resource file to write
#
# The .po files and the template belong to the translators: po4a runs with --no-update, so that
# it reads them and writes nothing but the pages. A page less translated than po4a's threshold
# (80 %) is left out and the English one is shown in its place, rather than a mixture of both.

set(pages_dir ${OUTPUT_DIR}/manual)
# Pages of a language that has since fallen below the threshold must not stay from an earlier run.
file(REMOVE_RECURSE ${pages_dir})
file(MAKE_DIRECTORY ${pages_dir})

execute_process(
    COMMAND ${PO4A} --no-update --keep 80 --srcdir ${SOURCE_DIR} --destdir ${OUTPUT_DIR} ${CONFIG}
    WORKING_DIRECTORY ${OUTPUT_DIR}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE log
    ERROR_VARIABLE log)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "po4a could not translate the manual (${status}):\n${log}")
endif()

# The pages say which language they are in, and the .po files translate that; which way the
# language is written they leave to the reader. Browsers and the help window lay a page out
# left to right unless it says otherwise.
set(right_to_left ar fa he ur)
foreach(lang ${right_to_left})
    file(GLOB lang_pages ${pages_dir}/${lang}/*.html)
    foreach(page ${lang_pages})
        file(READ ${page} text)
        # lang="ar", or with a region: lang="ar-EG".
        string(REGEX REPLACE "<html lang=\"(${lang}(-[A-Za-z]+)?)\">"
               "<html lang=\"\\1\" dir=\"rtl\">" text "${text}")
        file(WRITE ${page} "${text}")
    endforeach()
endforeach()

# po4a makes every language's folder, even when it leaves out all its pages.
file(GLOB languages LIST_DIRECTORIES true ${pages_dir}/*)
foreach(folder ${languages})
    file(GLOB folder_pages ${folder}/*.html)
    if(NOT folder_pages)
        file(REMOVE_RECURSE ${folder})
    endif()
endforeach()

set(qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/manual\">\n")
# The English manual: pages, style sheet and pictures. The translated pages use the same style
# sheet and pictures, which the help window takes from here.
file(GLOB_RECURSE english RELATIVE ${MANUAL_DIR} ${MANUAL_DIR}/*.html ${MANUAL_DIR}/*.css
     ${MANUAL_DIR}/*.png)
list(SORT english)
foreach(file ${english})
    string(APPEND qrc "    <file alias=\"${file}\">${MANUAL_DIR}/${file}</file>\n")
endforeach()
file(GLOB_RECURSE translated RELATIVE ${pages_dir} ${pages_dir}/*.html)
list(SORT translated)
set(summary)
foreach(file ${translated})
    string(APPEND qrc "    <file alias=\"${file}\">${pages_dir}/${file}</file>\n")
    get_filename_component(lang ${file} DIRECTORY)
    list(APPEND summary ${lang})
endforeach()
string(APPEND qrc "</qresource>\n</RCC>\n")
file(WRITE ${QRC} "${qrc}")

# One line instead of po4a's line for every page it leaves out.
set(counts)
list(REMOVE_DUPLICATES summary)
foreach(lang ${summary})
    file(GLOB lang_pages ${pages_dir}/${lang}/*.html)
    list(LENGTH lang_pages count)
    list(APPEND counts "${lang} ${count}")
endforeach()
if(counts)
    string(REPLACE ";" ", " counts "${counts}")
    message(STATUS "Translated pages of the manual: ${counts}")
else()
    message(STATUS "Translated pages of the manual: none yet")
endif()
