#pragma once

#include <QAbstractAnimation>
#include <QObject>
#include <QVariantAnimation>
#include <QWidget>

// How many fades a layer has started since this was made: its animations set running.
class FundidosContados
{
public:
    explicit FundidosContados(QWidget& capa)
    {
        for (QVariantAnimation* a : capa.findChildren<QVariantAnimation*>()) {
            QObject::connect(a, &QAbstractAnimation::stateChanged, &m_contexto,
                             [this](QAbstractAnimation::State nuevo, QAbstractAnimation::State) {
                                 if (nuevo == QAbstractAnimation::Running)
                                     ++m_cuantos;
                             });
        }
    }
    int cuantos() const { return m_cuantos; }

private:
    QObject m_contexto;
    int m_cuantos = 0;
};
