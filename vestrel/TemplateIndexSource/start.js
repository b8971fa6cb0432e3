// A block in an ordinary script after this one has run by the time the document is
// parsed.
if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", load);
else load();
if (document.activeElement !== input) input.focus();
