#pragma once
// A document with changes is dropped (by New, Open or closing) only after the user
// said so: a single click must not lose typed work.

#include <functional>

#include "Prompter.h"
#include "SharedWords.h"

// When `modified`, asks "Save ?" with Yes, No and Cancel; Yes runs `save`. True when
// the caller may go on and drop the document: nothing was modified, the answer was
// No, or it was Yes and `save` succeeded. Cancel, and a Save that failed or was
// cancelled, leave everything as it was.
inline bool MayDropWork(bool modified, Prompter& prompter, const std::function<bool()>& save) {
  if (!modified) return true;
  switch (prompter.QuestionWithCancel(kSaveQuestionWords)) {
    case TAnswer::Yes:
      return save();
    case TAnswer::No:
      return true;
    case TAnswer::Cancel:
      break;
  }
  return false;
}
