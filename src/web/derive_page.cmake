# Writes the site's page (cmake -DIN=index.html -DOUT=SITE/index.html -DTERSER=terser -P derive_page.cmake), minified:
# its Content-Security-Policy allows each of the page's inline scripts and styles by its SHA-256 hash, so that no other
# inline code runs, and the page needs no rewriting when one of them changes.
file(READ ${IN} page)
# The comments stay in the source: the page a player fetches before the first frame is half as large without them
# and its scripts' long names. HTML comments first.
string(REGEX REPLACE "<!--([^-]|-[^-])*-->\n?" "" page "${page}")
# Each inline script minified (TERSER): its top level keeps its names, which the page's other scripts use; the styles
# without their comments and indents.
set(rest "${page}")
set(page "")
string(FIND "${rest}" "<script>" open)
while(open GREATER_EQUAL 0)
  math(EXPR start "${open} + 8")
  string(SUBSTRING "${rest}" 0 ${start} before)
  string(SUBSTRING "${rest}" ${start} -1 rest)
  string(FIND "${rest}" "</script>" close)
  string(SUBSTRING "${rest}" 0 ${close} body)
  string(SUBSTRING "${rest}" ${close} -1 rest)
  file(WRITE ${OUT}.script.js "${body}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${TERSER} ${OUT}.script.js --compress passes=2
                          --mangle OUTPUT_VARIABLE body COMMAND_ERROR_IS_FATAL ANY)
  string(STRIP "${body}" body)
  string(APPEND page "${before}${body}")
  string(FIND "${rest}" "<script>" open)
endwhile()
string(APPEND page "${rest}")
file(REMOVE ${OUT}.script.js)
string(REGEX MATCH "<style>.*</style>" style "${page}")
string(REGEX REPLACE "/\\*([^*]|\\*[^/])*\\*/" "" minified "${style}")
string(REGEX REPLACE "\n[ ]*" "\n" minified "${minified}")
string(REGEX REPLACE "\n+" "\n" minified "${minified}")
string(REPLACE "${style}" "${minified}" page "${page}")

# The hash of `text` as the policy names it: 'sha256-' and its 32 bytes in base64, from the hex CMake gives.
function(policy_hash text out)
  string(SHA256 hex "${text}")
  string(TOUPPER ${hex} hex)
  execute_process(COMMAND printf %s ${hex} COMMAND basenc --base16 -d COMMAND base64 -w0 OUTPUT_VARIABLE b64
                  COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "'sha256-${b64}'" PARENT_SCOPE)
endfunction()

# The hashes of what stands between each `<TAG>` (without attributes) and its `</TAG>`.
function(inline_hashes tag out)
  set(rest "${page}")
  set(hashes "")
  string(FIND "${rest}" "<${tag}>" open)
  while(open GREATER_EQUAL 0)
    string(LENGTH "<${tag}>" skip)
    math(EXPR start "${open} + ${skip}")
    string(SUBSTRING "${rest}" ${start} -1 rest)
    string(FIND "${rest}" "</${tag}>" close)
    string(SUBSTRING "${rest}" 0 ${close} body)
    policy_hash("${body}" hash)
    string(APPEND hashes " ${hash}")
    string(SUBSTRING "${rest}" ${close} -1 rest)
    string(FIND "${rest}" "<${tag}>" open)
  endwhile()
  string(STRIP "${hashes}" hashes)
  set(${out} "${hashes}" PARENT_SCOPE)
endfunction()

inline_hashes(script scripts)
inline_hashes(style styles)
string(REPLACE "@INLINE_SCRIPTS@" "${scripts}" page "${page}")
string(REPLACE "@INLINE_STYLES@" "${styles}" page "${page}")
file(WRITE ${OUT} "${page}")
