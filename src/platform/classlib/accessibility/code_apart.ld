/* The accessibility layer's code in a segment of its own, a page apart from
   its neighbours so that the loader maps it on its own: the kernel maps the
   pages around each page read, but only within that page's mapping, so
   without a screen reader none of its pages is mapped. Its rule comes ahead
   of the default ones, which would otherwise claim the same input sections
   first. Its static initialiser stays with the others, which all run at
   start. Its constants stay at the end of the others: a segment of their own
   moves the pages of the rest so that starts map more of them, not less. */
SECTIONS
{
  . = ALIGN(CONSTANT(MAXPAGESIZE));
  .text.accessibility : { *libplatform_classlib_accessibility.a:*(.text .text._* .text.unlikely .text.unlikely.*) }
  . = ALIGN(CONSTANT(MAXPAGESIZE)) + CONSTANT(MAXPAGESIZE);
}
INSERT BEFORE .init;
