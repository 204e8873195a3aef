/*
 * Receives messages from other programs as calls to one D-Bus method and passes each on as the
 * signal recibido(). escuchar() splits the message name into interface, path and method, and keeps
 * an Objeto only if it could register on the session bus. That object checks each incoming call,
 * replies and then emits through its owner; destroying it gives back the bus name and the path.
 */
#include "platform/recados.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QVariant>

namespace plataforma {

// The object on the bus: answers the one method, refuses everything else.
class Recados::Objeto final : public QDBusVirtualObject
{
public:
    Objeto(Recados& dueno, QString servicio, QString ruta, QString interfaz, QString metodo)
        : m_dueno(dueno),
          m_servicio(std::move(servicio)),
          m_ruta(std::move(ruta)),
          m_interfaz(std::move(interfaz)),
          m_metodo(std::move(metodo))
    {
    }
    ~Objeto() override
    {
        // An object that failed to register must release nothing: the name may belong to another
        // listener of this same process.
        if (!m_registrado)
            return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(m_servicio);
        bus.unregisterObject(m_ruta);
    }

    bool registrar()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return false;
        // The path goes first, so that the object can already answer when the name appears on the
        // bus. If the name is refused, the path is withdrawn again.
        if (!bus.registerVirtualObject(m_ruta, this))
            return false;
        if (!bus.registerService(m_servicio)) {
            bus.unregisterObject(m_ruta);
            return false;
        }
        m_registrado = true;
        return true;
    }

    QString introspect(const QString&) const override
    {
        return QStringLiteral("<interface name=\"") + m_interfaz + QStringLiteral("\"><method name=\"") + m_metodo
               + QStringLiteral("\"><arg name=\"objeto\" type=\"s\" direction=\"in\"/></method></interface>");
    }

    bool handleMessage(const QDBusMessage& mensaje, const QDBusConnection& conexion) override
    {
        // D-Bus lets a caller leave the interface out, so an empty one is accepted. Returning
        // false leaves the call unhandled, and QtDBus answers it with an error.
        if (mensaje.type() != QDBusMessage::MethodCallMessage || mensaje.member() != m_metodo
            || (!mensaje.interface().isEmpty() && mensaje.interface() != m_interfaz))
            return false;
        const QList<QVariant> args = mensaje.arguments();
        // Anything that is not a text counts as an empty text.
        QString objeto;
        if (!args.isEmpty() && args.first().typeId() == QMetaType::QString)
            objeto = args.first().toString();
        // The reply leaves first: whatever the message starts must not keep the sender waiting.
        if (mensaje.isReplyRequired())
            conexion.send(mensaje.createReply());
        Q_EMIT m_dueno.recibido(objeto);
        return true;
    }

private:
    Recados& m_dueno;
    QString m_servicio;
    QString m_ruta;
    QString m_interfaz;
    QString m_metodo;
    bool m_registrado = false;
};

Recados::Recados(QObject* parent) : QObject(parent) {}

// Defined here, where Objeto is a complete type, as the unique_ptr needs to delete it.
Recados::~Recados() = default;

bool Recados::escuchar(const QString& nombre)
{
    if (m_objeto)
        return false;
    const qsizetype punto = nombre.lastIndexOf(u'.');
    // There must be text on both sides of the last dot: `ensayo`, `.ensayo` and `com.` are all
    // refused.
    if (punto <= 0 || punto == nombre.size() - 1)
        return false;
    const QString interfaz = nombre.left(punto);
    // For `a.b.c` the last dot is at 3, so the interface is `a.b`, the path `/a/b` and the method
    // `c`. replace() changes its string in place, hence the copy.
    const QString ruta = u'/' + QString(interfaz).replace(u'.', u'/');
    auto objeto = std::make_unique<Objeto>(*this, interfaz, ruta, interfaz, nombre.mid(punto + 1));
    if (!objeto->registrar())
        return false;
    // Stored only after success, so a failed call leaves the way open for another try.
    m_objeto = std::move(objeto);
    return true;
}

bool Recados::escuchando() const
{
    return m_objeto != nullptr;
}

} // namespace plataforma
