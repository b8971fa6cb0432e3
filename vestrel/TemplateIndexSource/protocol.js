// ---- The messages between the page and its index worker ------------------------------

// Each message is { type, ...fields }; each side tells them apart by their type alone.
//
// From the page to the worker:
//   "start"   { base }                        the page's address, before any other message
//   "text"    { text }                        the next part of the update block, as read
//   "end"     {}                              the block is whole
//   "arrays"  { arrays }                      in place of the block: the arrays an
//                                             ordinary script filled, as texts
//   "search"  { serial, query, from, count }  the rows of a folded query, from `from`
//   "titles"  { addresses }                   the titles of these pages
//
// From the worker to the page:
//   "read"    { entries }                     how many entries are rows so far
//   "answer"  { serial, rows, total, words, read }
//                                             to a "search": `read` is -1 once every row
//                                             is in, else the entries read so far; while
//                                             the index loads, the last search is answered
//                                             again as rows come in
//   "ready"   { entries, passedOver, shared, linktofiles, pages }
//                                             every row is made, ranked and searchable
//   "pageTitles" { titles }                   to a "titles", in the order asked
