#pragma once
// The ordered pages of an index: paths, comments and Index flags.
