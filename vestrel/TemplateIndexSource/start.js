// This script stands before the update block: it starts the worker at once and hands
// it the block as the browser reads it.
load();
if (document.activeElement !== input) input.focus();
