#pragma once

#include "vdj/bridge/colavdj.h"

#include <QMessageBox>
#include <QPointer>

#include <memory>

// The long-track question as the screens ask it: an alert over the window the DJ is working in,
// modal to that window only, which the load awaits while the program (and the bridge's polling) go
// on.
class PreguntaLargo final : public PreguntaLargoVDJ
{
public:
    QCoro::Task<bool> confirmar(Tema tema) override;

    // The question open now, for tests.
    QMessageBox* abierta() const { return m_abierta ? qobject_cast<QMessageBox*>(m_abierta->data()) : nullptr; }

private:
    // The alert of the last question, followed as a change of language makes it again.
    std::shared_ptr<QPointer<QObject>> m_abierta;
};
