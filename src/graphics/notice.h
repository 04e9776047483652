// A one-line notice of the program (a refused run or replay): written on the
// plot when one is shown, since the text screen is hidden then, else on the
// console.
#pragma once
#include <string_view>

namespace tl {

struct Workspace;
void ShowNotice(Workspace& ws, std::string_view text);

}  // namespace tl
