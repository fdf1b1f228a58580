// The style of a toolbox block in a diagram: its label shows what it
// computes (a title line and a detail line) over the block's icon.
function style = ovrin_block_style(title, detail)
    detail = strsubst(strsubst(strsubst(detail, "&", "&amp;"), "<", "&lt;"), ";", ",");
    style = "blockWithLabel;verticalLabelPosition=middle;verticalAlign=middle;" + ..
            "displayedLabel=<b>" + title + "</b><br>" + detail;
endfunction
