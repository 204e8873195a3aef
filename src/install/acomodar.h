#pragma once

// Where the program runs from, checked first thing at every start: run from the installer's medium
// it could not update itself. Linux has no such medium (see plataforma::medioInstalador), so there is
// never an offer to move, nor a disk to eject.
namespace Acomodar {

// The start hook; true when the program runs from the installer's medium.
bool alAbrir();

} // namespace Acomodar
