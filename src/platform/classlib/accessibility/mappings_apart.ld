/* The accessibility layer's code and constants in segments of their own, each
   a page apart from its neighbours so that the loader maps it on its own: the
   kernel maps the pages around each page read, but only within that page's
   mapping, so without a screen reader none of these pages is mapped. Their
   rules come ahead of the default ones, which would otherwise claim the same
   input sections first. The static initialiser stays with the others, which
   all run at start. */
SECTIONS
{
  . = ALIGN(CONSTANT(MAXPAGESIZE));
  .text.accessibility : { *libplatform_classlib_accessibility.a:*(.text .text._* .text.unlikely .text.unlikely.*) }
  . = ALIGN(CONSTANT(MAXPAGESIZE)) + CONSTANT(MAXPAGESIZE);
}
INSERT BEFORE .init;

SECTIONS
{
  . = ALIGN(CONSTANT(MAXPAGESIZE));
  .rodata.accessibility : { *libplatform_classlib_accessibility.a:*(.rodata .rodata.*) }
  . = ALIGN(CONSTANT(MAXPAGESIZE)) + CONSTANT(MAXPAGESIZE);
}
INSERT BEFORE .rodata;
