#include "voz.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTextToSpeech>
#include <QVoice>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <memory>

namespace plataforma {

namespace {

// The engine Qt offers for Spanish: speech-dispatcher (with espeak-ng) has Spanish voices, flite
// only English ones, so flite is taken only where speech-dispatcher is missing.
QString motorPreferido()
{
    const QStringList motores = QTextToSpeech::availableEngines();
    for (const char* nombre : {"speechd", "flite"}) {
        if (motores.contains(QLatin1String(nombre)))
            return QLatin1String(nombre);
    }
    return {};
}

QString idiomaDe(const QVoice& v)
{
    return v.locale().name().replace(u'_', u'-');
}

// Every voice of the system, on the calling thread with an engine of its own, made, used and ended
// there. Qt lists the voices of one language at a time; speech-dispatcher has thousands in all.
QList<DatosVoz> listarVocesSistema()
{
    const QString nombre = motorPreferido();
    const std::unique_ptr<QTextToSpeech> m(nombre.isEmpty() ? new QTextToSpeech() : new QTextToSpeech(nombre));
    QList<DatosVoz> r;
    for (const QLocale& lugar : m->availableLocales()) {
        m->setLocale(lugar);
        for (const QVoice& v : m->availableVoices())
            r.append(DatosVoz{v.name(), idiomaDe(v), DatosVoz::Calidad::normal});
    }
    return r;
}

class VozSistema final : public Voz
{
public:
    QList<DatosVoz> voces(const QString& idioma) override
    {
        if (!m_cargadas) {
            buscarVoces();
            return {};
        }
        QList<DatosVoz> r;
        for (const DatosVoz& v : std::as_const(m_voces)) {
            if (v.idioma.startsWith(idioma))
                r.append(v);
        }
        return r;
    }

    bool vocesCargadas() const override { return m_cargadas; }

    quint64 decir(const QString& texto, const std::optional<DatosVoz>& voz, double ritmo) override
    {
        parar();
        const quint64 numero = ++m_numero;
        QTextToSpeech* m = motor();
        if (!m) {
            // No engine at all: the utterance ends at once, failed, like any other.
            QMetaObject::invokeMethod(this, [this, numero] { Q_EMIT termino(numero, Fin::error); },
                                      Qt::QueuedConnection);
            return numero;
        }
        if (voz) {
            const QLocale idioma(QString(voz->idioma).replace(u'-', u'_'));
            m->setLocale(idioma);
            const QList<QVoice> deEse = m->availableVoices();
            const auto it = std::find_if(deEse.begin(), deEse.end(),
                                         [&](const QVoice& v) { return v.name() == voz->nombre; });
            if (it != deEse.end())
                m->setVoice(*it);
        }
        // Qt's rate runs from -1 to 1 around the engine's usual speed.
        m->setRate(std::clamp(ritmo - 1.0, -1.0, 1.0));
        m_hablando = numero;
        m_empezo = false;
        m->say(texto);
        return numero;
    }

    void parar() override
    {
        if (!m_hablando)
            return;
        const quint64 numero = *m_hablando;
        m_hablando.reset();
        if (m_motor)
            m_motor->stop(QTextToSpeech::BoundaryHint::Immediate);
        // Reported here: the engine's own "ready" may come after the next utterance has begun.
        Q_EMIT termino(numero, Fin::parada);
    }

private:
    void buscarVoces()
    {
        if (m_buscando || !QCoreApplication::instance())
            return;
        m_buscando = true;
        QtConcurrent::run(listarVocesSistema).then(this, [this](const QList<DatosVoz>& voces) {
            m_buscando = false;
            // None at all: speech-dispatcher may still be starting for another program; the next
            // look asks again.
            if (voces.isEmpty())
                return;
            m_voces = voces;
            m_cargadas = true;
            Q_EMIT vocesListas();
        });
    }

    QTextToSpeech* motor()
    {
        // An engine that could not reach speech-dispatcher (it was still starting for another
        // program, or it went away) is made again on the next use.
        if (m_motor && m_motor->state() == QTextToSpeech::Error && !m_hablando) {
            m_motor->disconnect(this);
            m_motor->deleteLater();
            m_motor = nullptr;
        }
        if (m_motor)
            return m_motor;
        if (!QCoreApplication::instance())
            return nullptr;
        const QString nombre = motorPreferido();
        // A child of the application: it goes with it, while this object (static) is still there
        // for what speech-dispatcher reports as it closes.
        m_motor = nombre.isEmpty() ? new QTextToSpeech(QCoreApplication::instance())
                                   : new QTextToSpeech(nombre, QCoreApplication::instance());
        connect(m_motor, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State estado) {
            if (!m_hablando)
                return;
            if (estado == QTextToSpeech::Speaking) {
                m_empezo = true;
            } else if (estado == QTextToSpeech::Error) {
                terminar(Fin::error);
            } else if (estado == QTextToSpeech::Ready && m_empezo) {
                terminar(Fin::terminada);
            }
        }, Qt::QueuedConnection);
        connect(m_motor, &QTextToSpeech::errorOccurred, this, [this] {
            if (m_hablando)
                terminar(Fin::error);
        }, Qt::QueuedConnection);
        return m_motor;
    }

    void terminar(Fin fin)
    {
        const quint64 numero = *m_hablando;
        m_hablando.reset();
        Q_EMIT termino(numero, fin);
    }

    QPointer<QTextToSpeech> m_motor;
    QList<DatosVoz> m_voces;
    bool m_cargadas = false;
    bool m_buscando = false;
    quint64 m_numero = 0;
    std::optional<quint64> m_hablando;
    // The engine said it started: a "ready" before that is the end of an earlier utterance.
    bool m_empezo = false;
};

Voz* vozInstalada = nullptr;

} // namespace

Voz& Voz::actual()
{
    if (vozInstalada)
        return *vozInstalada;
    static VozSistema sistema;
    return sistema;
}

void Voz::instalar(Voz* voz)
{
    vozInstalada = voz;
}

} // namespace plataforma
