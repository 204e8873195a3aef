#pragma once

#include "vdj/bridge/colavdj.h"

#include <QMessageBox>
#include <QPointer>

// The long-track question as the screens ask it: an alert over the window the DJ is working in,
// modal to that window only, which the load awaits while the program (and the bridge's polling) go
// on.
class PreguntaLargo final : public PreguntaLargoVDJ
{
public:
    QCoro::Task<bool> confirmar(Tema tema) override;

    // The question open now, for tests.
    QMessageBox* abierta() const { return m_abierta; }

private:
    QPointer<QMessageBox> m_abierta;
};
