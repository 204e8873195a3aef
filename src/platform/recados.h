#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace plataforma {

// Messages another program of the same desktop session sends this one, where the Mac has
// distributed notifications. A message named "com.vireluna.acople.ensayo" is the method "ensayo" of
// the interface "com.vireluna.acople", on the object "/com/vireluna/acople" of the bus name
// "com.vireluna.acople" of the session bus; its first argument, when it is a text, is the message's
// object. Nothing listens until escuchar() is called.
class Recados : public QObject
{
    Q_OBJECT
public:
    explicit Recados(QObject* parent = nullptr);
    ~Recados() override;

    // Starts taking messages named `nombre` (at most one name per object); false when the session
    // bus is missing or the name is taken.
    bool escuchar(const QString& nombre);
    bool escuchando() const;

Q_SIGNALS:
    // A message arrived; `objeto` is empty when its argument was not a text.
    void recibido(const QString& objeto);

private:
    class Objeto;
    std::unique_ptr<Objeto> m_objeto;
};

} // namespace plataforma
