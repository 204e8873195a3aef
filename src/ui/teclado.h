#pragma once

// Takes the keyboard focus away from a text field or text view of the active window.
void soltarTeclado();
