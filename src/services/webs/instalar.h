#pragma once

class Programa;

namespace partes::webs {
// The web panes: the business section, the flyer editor and the classifieds, with the profiles they
// browse in (made when a pane first shows). Signing out lets the business profile go.
void instalar(Programa& programa);
} // namespace partes::webs
