# Writes the site's page (cmake -DIN=index.html -DOUT=SITE/index.html -P derive_page.cmake), without its comments:
# its Content-Security-Policy allows each of the page's inline scripts and styles by its SHA-256 hash, so that no other
# inline code runs, and the page needs no rewriting when one of them changes.
file(READ ${IN} page)
# The comments stay in the source: the page a player fetches before the first frame is a third smaller without
# them. HTML comments, and the scripts' comments that fill a line of their own.
string(REGEX REPLACE "<!--([^-]|-[^-])*-->\n?" "" page "${page}")
string(REGEX REPLACE "\n[ ]*//[^\n]*" "" page "${page}")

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
