#pragma once

class Ajustes;
class QWidget;

// The download settings' folder pickers; cancelling changes nothing.
void escogerBase(Ajustes& ajustes, QWidget* padre = nullptr);
void escogerKaraoke(Ajustes& ajustes, QWidget* padre = nullptr);
