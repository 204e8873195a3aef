<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="es_PR">
<context>
    <name></name>
    <message id="Sin internet: este tema no está bajado.">
        <source></source>
        <translation>No internet: this track isn&apos;t downloaded.</translation>
    </message>
    <message id="Sin internet · usando tus playlists guardadas">
        <source></source>
        <translation>No internet · using your saved playlists</translation>
    </message>
    <message id="Lo que no está bajado sale en gris.">
        <source></source>
        <translation>What isn&apos;t downloaded is greyed out.</translation>
    </message>
    <message id="El servidor de Vireluna está ocupado. Vuelvo a intentar en %lld s." numerus="yes">
        <source></source>
        <translation>
            <numerusform>The Vireluna server is busy. Trying again in %lld s.</numerusform>
            <numerusform>The Vireluna server is busy. Trying again in %lld s.</numerusform>
        </translation>
    </message>
    <message id="Tamaño de la app: %lld %" numerus="yes">
        <source></source>
        <translation>
            <numerusform>App size: %lld %</numerusform>
            <numerusform>App size: %lld %</numerusform>
        </translation>
    </message>
    <message id="80 % (lo más chico)">
        <source></source>
        <translation>80 % (smallest)</translation>
    </message>
    <message id="100 % (normal)">
        <source></source>
        <translation>100 % (normal)</translation>
    </message>
    <message id="125 % (lo más grande)">
        <source></source>
        <translation>125 % (largest)</translation>
    </message>
    <message id="Agrandar la app">
        <source></source>
        <translation>Make the app bigger</translation>
    </message>
    <message id="Achicar la app">
        <source></source>
        <translation>Make the app smaller</translation>
    </message>
    <message id="Tamaño normal">
        <source></source>
        <translation>Normal size</translation>
    </message>
    <message id="Salir de %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Quit %@</numerusform>
            <numerusform>Quit %@</numerusform>
        </translation>
    </message>
    <message id="Tu cuenta se abrió en otra computadora.">
        <source></source>
        <translation>Your account was opened on another computer.</translation>
    </message>
    <message id="Tu cuenta se abrió en otra computadora, así que aquí se cerró la sesión.">
        <source></source>
        <translation>Your account was opened on another computer, so you were signed out here.</translation>
    </message>
    <message id="Tu sesión se cerró. Entra otra vez con tu cuenta.">
        <source></source>
        <translation>Your session ended. Sign in again with your account.</translation>
    </message>
    <message id="También se cerró en VirtualDJ. Cuando vuelvas a entrar, cierra VirtualDJ y ábrelo otra vez para que tome tu sesión.">
        <source></source>
        <translation>You were signed out in VirtualDJ too. When you sign in again, quit VirtualDJ and open it again so it picks up your session.</translation>
    </message>
    <message id="Cierra VirtualDJ ahora. Si lo dejas abierto, VirtualDJ y Zenobra vuelven a entrar solos con tu cuenta.">
        <source></source>
        <translation>Quit VirtualDJ now. If you leave it open, VirtualDJ and Zenobra sign in again with your account on their own.</translation>
    </message>
    <message id="No llegó la respuesta del navegador. Intenta otra vez.">
        <source></source>
        <translation>The browser didn't answer. Try again.</translation>
    </message>
    <message id="Listo. Vuelve a la app.">
        <source></source>
        <translation>Done. Go back to the app.</translation>
    </message>
    <message id="No llegó el código">
        <source></source>
        <translation>The code didn't arrive</translation>
    </message>
    <message id="Intenta otra vez desde la app.">
        <source></source>
        <translation>Try again from the app.</translation>
    </message>
    <message id="No se pudo entrar. Intenta otra vez.">
        <source></source>
        <translation>Couldn't sign in. Try again.</translation>
    </message>
    <message id="Se cerró tu sesión.">
        <source></source>
        <translation>You're signed out.</translation>
    </message>
    <message id="Entendido">
        <source></source>
        <translation>Got it</translation>
    </message>
    <message id="Entra con la misma cuenta de la web.">
        <source></source>
        <translation>Sign in with the same account as on the website.</translation>
    </message>
    <message id="Se abre %@ en tu navegador; entras allí y vuelves aquí solo." numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ opens in your browser; sign in there and you'll come back here on your own.</numerusform>
            <numerusform>%@ opens in your browser; sign in there and you'll come back here on your own.</numerusform>
        </translation>
    </message>
    <message id="Esperando al navegador…">
        <source></source>
        <translation>Waiting for the browser…</translation>
    </message>
    <message id="Entrar con mi cuenta">
        <source></source>
        <translation>Sign in with my account</translation>
    </message>
</context>
</TS>
