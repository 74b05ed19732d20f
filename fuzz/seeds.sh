#!/usr/bin/env bash
# Writes the hand-written seed inputs of every fuzz target into DIR/<target>/ (run.sh passes
# them to each run beside the committed corpus):   fuzz/seeds.sh DIR
# A seed is written from parts: text given in UTF-8 and written in GB18030, the engine's form,
# so that the Chinese stays readable here, and bytes given as they are.
set -euo pipefail

dir=$1

# seed TARGET NAME PART...: each PART (printf escapes) written in turn; a part that starts with
# "bytes:" as the bytes it gives, any other converted from UTF-8 to GB18030.
seed() {
    local target=$1 name=$2 part
    shift 2
    mkdir -p "$dir/$target"
    for part in "$@"; do
        if [[ $part == bytes:* ]]; then
            printf '%b' "${part#bytes:}"
        else
            printf '%b' "$part" | iconv -f UTF-8 -t GB18030
        fi
    done >"$dir/$target/$name"
}

# typesetText: two bytes of engine flags, one control byte (see typeset_fuzzer.cpp), the text.
# The default flags (indent with full-width spaces, trim, drop blank lines), two paragraphs
# with stray spaces, a tab and quotes.
seed typeset defaults 'bytes:\x0F\x00\x00' '  第一段\t，“引号”。\r\n\r\n　第二段  \r\n'
# Every flag but the script conversions and two blank lines, signatures on; half-width marks,
# a broken line, ASCII.
seed typeset all-but-script 'bytes:\x5F\xFE\x01' '他说："天气很好,我们" ...\r\n断开的一行 http 3.14!\r\n\r\n‘中文’\r\n'
# Layout mode with signatures.
seed typeset layout 'bytes:\x01\x00\x81' '　　第一段\r\n\r\n第二段\r\n 　 \r\n'
# To traditional (script conversion allowed).
seed typeset traditional 'bytes:\x80\x00\x0C' '简体中文，汉发\r\n'
# Every stage off, with bytes that are no character: a lone lead byte, 0x80, 0xFF, A3 A0,
# AA A5, a NUL, a lone CR and LF, a four-byte character, trailing line breaks.
seed typeset pass-through 'bytes:\x00\x00\x00\x81\r\n\xFF\x80\xA3\xA0\xAA\xA5\tX\x00Y\rZ\n\x81\x30\x81\x30\xB5\r\n\r\n'
# Rejoining with blank lines between and blank lines filled: broken lines of one paragraph.
seed typeset rejoin 'bytes:\x5F\x80\x00' '　第一段断开\r\n的一行。\r\n　第二段\r\n'

# htmlToText and stripTags: a page source.
seed html page '<html><head><meta charset="gbk"><title>标题</title>\n<style>p { color: red }</style>\n<script>var s = "<p>";</script></head>\n<body><p>第一段&nbsp;文字</p>\n<div>第二<br>行 &gt; 三<br />四<BR/></div><!-- 注释 -->\t</body></html>\n'
seed html unclosed '前文<SCRIPT type="text/javascript">if (a < b) { 丢掉 }\r\n'
seed html broken-marks '一 > 二 <b\nr> 三 <br&gt; 四 --> 五 < 六'

# IniFile and the settings: a section, a key and a value, each ended by LF, then a file.
seed ini settings 'bytes:doradevozi\n' '首签名\n#YYYY年' 'bytes:\xff' '签名\n[doradevozi]\r\n版本=3.0.8\r\n首尾签名=1\r\n首签名=#YYYY-#MM-#DD' 'bytes:\xff' '\r\n字体名称=宋体\r\n字体大小=12\r\n编辑环境是否载入文本文件=真\r\n编辑环境载入文本文件地址=/home/用户/文本.txt\r\n保存编辑环境=1\r\n窗口全屏=0\r\n'
seed ini other-sections 'Other\nkey\nnew value\n; comment\r\n[other]\r\nKEY = old \r\nname=x\r\n[doradevozi]\r\n一键排版=1\r\n[Other]\r\nkey=shadowed\r\n'
seed ini damaged 'doradevozi\n文本颜色\n-12\n[doradevozi\r\n文本颜色=99999999999999999999\r\n=\r\n[]\r\n字体名称\r\n' 'bytes:\x00\x81'

# Detection and conversions: one control byte (see codec_fuzzer.cpp), then the bytes.
seed codec utf8-bom 'bytes:\x05\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87\r\nA\xF0\x9F\x98\x80'
seed codec utf16le-lf 'bytes:\x06\xFF\xFE\x2D\x4E\x0A\x00\x87\x65\x3D\xD8\x00\xDE'
seed codec utf16be-bad 'bytes:\x0B\xFE\xFF\x4E\x2D\x00\x0D\x00\x0A\xD8\x3D\x00\x41\x00'
seed codec gb18030-lf 'bytes:\x08' '中文\n四字节😀字符\n'
seed codec page-charset 'bytes:\x11<meta http-equiv="Content-Type" content="text/html; charset=UTF-8">\n\xD6\xD0\xCE\xC4\xE4\xB8'
seed codec stray-bytes 'bytes:\x0C\x81\x80\xFF\xA3\xA0\x81\x30\x81\x30\x84\x31\xA4\x37\xFE\x39\xFE\x39\x81'

# suggestFileName: a document's text.
seed suggestfilename book-title '  \r\n\r\n　《书名》第一章\r\n正文'
seed suggestfilename separators '标题：副标题，其他。\r\n'
seed suggestfilename long '很长的一行没有分隔符很长的一行没有分隔符很长的一行没有分隔符很长的一行没有分隔符很长的一行没有分隔符很长的一行没有分隔符很长的一行没有分隔符很长的一行没有分隔符'
seed suggestfilename open-title '《没有结束的书名 abc'

# Clean-up commands and statistics: one byte that places the cut, then the text.
seed textcommands mixed 'bytes:\x80' '[code]Abc ａｂＣ [未闭合\r\n  　段落 文字\r\n\r\n    \r\n\r\n　　\r\n\t\r\n结尾'
seed textcommands stray-bytes 'bytes:\x40\x81[a]\x81\x30\x81\x30 \xA3\xC1\xA1\xA1\r\r\n\n\xFF'
