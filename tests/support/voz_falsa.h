#pragma once

#include "platform/voz.h"

#include <QList>
#include <QString>

#include <optional>

// The system's speech as tests see it, installed while it lives: the voices the test lists, every
// utterance asked for, and its end reported when the test says (said to the end, or failed); a
// stop reports at once, as the system's does.
class VozFalsa final : public plataforma::Voz
{
public:
    struct Dicho
    {
        quint64 numero = 0;
        QString texto;
        std::optional<plataforma::DatosVoz> voz;
        double ritmo = 0;
    };

    VozFalsa() { plataforma::Voz::instalar(this); }
    ~VozFalsa() override { plataforma::Voz::instalar(nullptr); }

    QList<plataforma::DatosVoz> voces(const QString& idioma) override
    {
        QList<plataforma::DatosVoz> r;
        for (const plataforma::DatosVoz& v : lista) {
            if (v.idioma.startsWith(idioma))
                r << v;
        }
        return r;
    }
    quint64 decir(const QString& texto, const std::optional<plataforma::DatosVoz>& voz, double ritmo) override
    {
        parar();
        dichos.append(Dicho{++m_numero, texto, voz, ritmo});
        m_hablando = m_numero;
        return m_numero;
    }
    void parar() override
    {
        if (!m_hablando)
            return;
        const quint64 n = *m_hablando;
        m_hablando.reset();
        ++paradas;
        Q_EMIT termino(n, Fin::parada);
    }

    // The utterance being said ends: said to the end, or failed.
    bool acabar(Fin fin = Fin::terminada)
    {
        if (!m_hablando)
            return false;
        const quint64 n = *m_hablando;
        m_hablando.reset();
        Q_EMIT termino(n, fin);
        return true;
    }
    bool hablando() const { return m_hablando.has_value(); }

    QList<plataforma::DatosVoz> lista;
    QList<Dicho> dichos;
    int paradas = 0;

private:
    quint64 m_numero = 0;
    std::optional<quint64> m_hablando;
};
