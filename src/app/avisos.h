#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

// The program's two ways of telling the member something: a one-line note that clears itself, and a
// warning that stays until dismissed. Every part writes here; the window shows them.
class Avisos : public QObject
{
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> nota READ nota WRITE setNota NOTIFY notaChanged)
    Q_PROPERTY(std::optional<QString> aviso READ aviso WRITE setAviso NOTIFY avisoChanged)
public:
    static constexpr std::chrono::seconds kVidaNota{3};

    static Avisos& shared();
    explicit Avisos(QObject* parent = nullptr);

    // Clears itself kVidaNota after it was written, unless replaced meanwhile.
    const std::optional<QString>& nota() const { return m_nota; }
    void setNota(const std::optional<QString>& nota);
    // Each text written also goes to the action log.
    const std::optional<QString>& aviso() const { return m_aviso; }
    void setAviso(const std::optional<QString>& aviso);
    // From now on a state file set aside as damaged is said here, once, in the warning (two at once
    // share it).
    void decirDanados();

Q_SIGNALS:
    void notaChanged();
    void avisoChanged();
    // Every text written, also the same one again (each gets its own clearing).
    void notaEscrita(const QString& texto);
    void avisoEscrito(const QString& texto);

private:
    QCoro::Task<> borrarNota(QString texto);

    std::optional<QString> m_nota;
    std::optional<QString> m_aviso;
};
