#pragma once

#include "support/plazos.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTest>

namespace prueba {

// Plays a browser against a loopback listener of the program: sends the raw bytes and gives back
// whatever the listener answered before it closed the connection (bounded only against a hang).
inline QByteArray pedirCrudo(quint16 puerto, const QByteArray& peticion, int ms = kPlazoCuelgue)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, puerto);
    if (!s.waitForConnected(ms))
        return {};
    s.write(peticion);
    s.flush();
    QByteArray respuesta;
    QDeadlineTimer limite(ms);
    while (!limite.hasExpired() && s.state() == QAbstractSocket::ConnectedState) {
        QTest::qWait(5);
        respuesta += s.readAll();
    }
    respuesta += s.readAll();
    return respuesta;
}

inline QByteArray redireccion(const QByteArray& consulta)
{
    return "GET /?" + consulta + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: navegador\r\n\r\n";
}

} // namespace prueba
