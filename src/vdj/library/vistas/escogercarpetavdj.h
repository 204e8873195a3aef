#pragma once

class MiVirtualDJ;
class QWidget;

// Lets the DJ point at their VirtualDJ folder (the one with database.xml) or at the database.xml
// itself, when the library was not found; cancelling changes nothing.
void escogerCarpetaVDJ(MiVirtualDJ& biblioteca, QWidget* padre = nullptr);
