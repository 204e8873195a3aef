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
        <translation>The browser didn&apos;t answer. Try again.</translation>
    </message>
    <message id="Listo. Vuelve a la app.">
        <source></source>
        <translation>Done. Go back to the app.</translation>
    </message>
    <message id="No llegó el código">
        <source></source>
        <translation>The code didn&apos;t arrive</translation>
    </message>
    <message id="Intenta otra vez desde la app.">
        <source></source>
        <translation>Try again from the app.</translation>
    </message>
    <message id="No se pudo entrar. Intenta otra vez.">
        <source></source>
        <translation>Couldn&apos;t sign in. Try again.</translation>
    </message>
    <message id="Se cerró tu sesión.">
        <source></source>
        <translation>You&apos;re signed out.</translation>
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
            <numerusform>%@ opens in your browser; sign in there and you&apos;ll come back here on your own.</numerusform>
            <numerusform>%@ opens in your browser; sign in there and you&apos;ll come back here on your own.</numerusform>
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
    <message id="Fonarium, Cinarium y Pool">
        <source></source>
        <translation>Fonarium, Cinarium and Pool</translation>
    </message>
    <message id="Borrar">
        <source></source>
        <translation>Delete</translation>
    </message>
    <message id="Buscar (%@)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Search (%@)</numerusform>
            <numerusform>Search (%@)</numerusform>
        </translation>
    </message>
    <message id="Acerca de Vireluna">
        <source></source>
        <translation>About Vireluna</translation>
    </message>
    <message id="El pool, Zenobra y tu música en un solo lugar.">
        <source></source>
        <translation>The pool, Zenobra and your music in one place.</translation>
    </message>
    <message id="Buscar actualizaciones…">
        <source></source>
        <translation>Check for Updates…</translation>
    </message>
    <message id="Archivo">
        <source></source>
        <translation>File</translation>
    </message>
    <message id="Importar playlist…">
        <source></source>
        <translation>Import Playlist…</translation>
    </message>
    <message id="Controles">
        <source></source>
        <translation>Controls</translation>
    </message>
    <message id="Reproducir / Pausar">
        <source></source>
        <translation>Play / Pause</translation>
    </message>
    <message id="Siguiente">
        <source></source>
        <translation>Next</translation>
    </message>
    <message id="Anterior">
        <source></source>
        <translation>Previous</translation>
    </message>
    <message id="Subir volumen">
        <source></source>
        <translation>Volume Up</translation>
    </message>
    <message id="Bajar volumen">
        <source></source>
        <translation>Volume Down</translation>
    </message>
    <message id="♥ Me gusta (la escogida o la que suena)">
        <source></source>
        <translation>♥ Like (the chosen or the playing track)</translation>
    </message>
    <message id="Bajar el tema que suena">
        <source></source>
        <translation>Download the Playing Track</translation>
    </message>
    <message id="Mostrar en la carpeta">
        <source></source>
        <translation>Show in Folder</translation>
    </message>
    <message id="Ver">
        <source></source>
        <translation>View</translation>
    </message>
    <message id="Modo compañero">
        <source></source>
        <translation>Companion Mode</translation>
    </message>
    <message id="Volver a la app completa">
        <source></source>
        <translation>Back to the Full App</translation>
    </message>
    <message id="Ayuda">
        <source></source>
        <translation>Help</translation>
    </message>
    <message id="Enviar comentarios…">
        <source></source>
        <translation>Send Feedback…</translation>
    </message>
    <message id="Enviar informe…">
        <source></source>
        <translation>Send Report…</translation>
    </message>
    <message id="Ayuda de Vireluna">
        <source></source>
        <translation>Vireluna Help</translation>
    </message>
    <message id="Versión de prueba: pruébala antes de usarla en un evento en vivo.">
        <source></source>
        <translation>Test version: try it before using it at a live event.</translation>
    </message>
    <message id="Set">
        <source></source>
        <translation>Set</translation>
    </message>
    <message id="DJ · %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>DJ · %@</numerusform>
            <numerusform>DJ · %@</numerusform>
        </translation>
    </message>
    <message id="Playlist de un DJ">
        <source></source>
        <translation>A DJ&apos;s playlist</translation>
    </message>
    <message id="Mi playlist">
        <source></source>
        <translation>My playlist</translation>
    </message>
    <message id="Me gusta">
        <source></source>
        <translation>Likes</translation>
    </message>
    <message id="Área de DJs">
        <source></source>
        <translation>DJ Area</translation>
    </message>
    <message id="Biblioteca">
        <source></source>
        <translation>Library</translation>
    </message>
    <message id="Mi VirtualDJ">
        <source></source>
        <translation>My VirtualDJ</translation>
    </message>
    <message id="Explorar">
        <source></source>
        <translation>Explore</translation>
    </message>
    <message id="Inicio">
        <source></source>
        <translation>Home</translation>
    </message>
    <message id="Anuncios">
        <source></source>
        <translation>Announcements</translation>
    </message>
    <message id="Karaoke">
        <source></source>
        <translation>Karaoke</translation>
    </message>
    <message id="Flyers">
        <source></source>
        <translation>Flyers</translation>
    </message>
    <message id="Tu negocio">
        <source></source>
        <translation>Your business</translation>
    </message>
    <message id="Clasificados">
        <source></source>
        <translation>Classifieds</translation>
    </message>
    <message id="Búsqueda">
        <source></source>
        <translation>Search</translation>
    </message>
    <message id="Historial">
        <source></source>
        <translation>History</translation>
    </message>
    <message id="Peticiones">
        <source></source>
        <translation>Requests</translation>
    </message>
    <message id="Mis descargas">
        <source></source>
        <translation>My downloads</translation>
    </message>
    <message id="«%@»: aquí la tienes para tocarla o bajarla." numerus="yes">
        <source></source>
        <translation>
            <numerusform>“%@”: here it is to play or download.</numerusform>
            <numerusform>“%@”: here it is to play or download.</numerusform>
        </translation>
    </message>
    <message id="«%@» · %@: aquí la tienes para tocarla o bajarla." numerus="yes">
        <source></source>
        <translation>
            <numerusform>“%@” · %@: here it is to play or download.</numerusform>
            <numerusform>“%@” · %@: here it is to play or download.</numerusform>
        </translation>
    </message>
    <message id="No se pudo subir la foto.">
        <source></source>
        <translation>Couldn&apos;t upload the photo.</translation>
    </message>
    <message id="Imágenes">
        <source></source>
        <translation>Images</translation>
    </message>
    <message id="Escoge tu foto de perfil de DJ">
        <source></source>
        <translation>Choose your DJ profile photo</translation>
    </message>
    <message id="La foto es muy grande (máximo 4 MB).">
        <source></source>
        <translation>The photo is too large (4 MB at most).</translation>
    </message>
    <message id="Foto de perfil actualizada.">
        <source></source>
        <translation>Profile photo updated.</translation>
    </message>
    <message id="Subiendo foto…">
        <source></source>
        <translation>Uploading photo…</translation>
    </message>
    <message id="Cambiar mi foto de perfil…">
        <source></source>
        <translation>Change My Profile Photo…</translation>
    </message>
    <message id="Mi cuenta">
        <source></source>
        <translation>My account</translation>
    </message>
    <message id="Mi cuenta, Ajustes, comentarios y cerrar sesión">
        <source></source>
        <translation>My account, Settings, feedback and sign out</translation>
    </message>
    <message id="Mi cuenta en la web…">
        <source></source>
        <translation>My Account on the Web…</translation>
    </message>
    <message id="Mi perfil de DJ…">
        <source></source>
        <translation>My DJ Profile…</translation>
    </message>
    <message id="Ajustes…">
        <source></source>
        <translation>Settings…</translation>
    </message>
    <message id="Admin">
        <source></source>
        <translation>Admin</translation>
    </message>
    <message id="Cerrar sesión">
        <source></source>
        <translation>Sign out</translation>
    </message>
    <message id="¿Dónde guardo lo que bajas? (ahí van Pool, Fonarium, Cinarium y Karaoke)">
        <source></source>
        <translation>Where should your downloads go? (Pool, Fonarium, Cinarium and Karaoke go there)</translation>
    </message>
    <message id="Usar esta carpeta">
        <source></source>
        <translation>Use This Folder</translation>
    </message>
    <message id="¿Dónde guardo los karaokes?">
        <source></source>
        <translation>Where should karaokes go?</translation>
    </message>
    <message id="En tu disco">
        <source></source>
        <translation>On your disk</translation>
    </message>
    <message id="En tu disco · bajada el %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>On your disk · downloaded %@</numerusform>
            <numerusform>On your disk · downloaded %@</numerusform>
        </translation>
    </message>
    <message id="Bajando…">
        <source></source>
        <translation>Downloading…</translation>
    </message>
    <message id="Ya la tienes en tu disco">
        <source></source>
        <translation>You already have it on your disk</translation>
    </message>
    <message id="%lld de %lld bajadas" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld of %lld downloaded</numerusform>
            <numerusform>%lld of %lld downloaded</numerusform>
        </translation>
    </message>
    <message id="De sus %lld versiones, %lld ya están en tu disco" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Of its %lld versions, %lld are already on your disk</numerusform>
            <numerusform>Of its %lld versions, %lld are already on your disk</numerusform>
        </translation>
    </message>
    <message id="Zenobra no respondió.">
        <source></source>
        <translation>Zenobra didn&apos;t answer.</translation>
    </message>
    <message id="Zenobra devolvió algo raro.">
        <source></source>
        <translation>Zenobra returned something odd.</translation>
    </message>
    <message id="Este tema no está disponible por ahora.">
        <source></source>
        <translation>This track isn&apos;t available right now.</translation>
    </message>
    <message id="No se pudo abrir el tema (error %lld)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Couldn&apos;t open the track (error %lld).</numerusform>
            <numerusform>Couldn&apos;t open the track (error %lld).</numerusform>
        </translation>
    </message>
    <message id="Ese archivo ya no está en tu disco.">
        <source></source>
        <translation>That file is no longer on your disk.</translation>
    </message>
    <message id="Ese tema está en el disco «%@», que no está conectado." numerus="yes">
        <source></source>
        <translation>
            <numerusform>That track is on the disk “%@”, which isn&apos;t connected.</numerusform>
            <numerusform>That track is on the disk “%@”, which isn&apos;t connected.</numerusform>
        </translation>
    </message>
    <message id="Crate «%@» borrada." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Crate “%@” deleted.</numerusform>
            <numerusform>Crate “%@” deleted.</numerusform>
        </translation>
    </message>
    <message id="No se pudo borrar «%@» (código %lld)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Couldn&apos;t delete “%@” (code %lld).</numerusform>
            <numerusform>Couldn&apos;t delete “%@” (code %lld).</numerusform>
        </translation>
    </message>
    <message id="Pool">
        <source></source>
        <translation>Pool</translation>
    </message>
    <message id="Cinarium">
        <source></source>
        <translation>Cinarium</translation>
    </message>
    <message id="Fonarium">
        <source></source>
        <translation>Fonarium</translation>
    </message>
    <message id="y %lld más" numerus="yes">
        <source></source>
        <translation>
            <numerusform>and %lld more</numerusform>
            <numerusform>and %lld more</numerusform>
        </translation>
    </message>
    <message id="Leyendo tu VirtualDJ (%@)…" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Reading your VirtualDJ (%@)…</numerusform>
            <numerusform>Reading your VirtualDJ (%@)…</numerusform>
        </translation>
    </message>
    <message id="Leyendo tu VirtualDJ (%@)… %lld pistas">
        <source></source>
        <translation>Reading your VirtualDJ (%@)… %lld tracks</translation>
    </message>
    <message id="Revisando qué archivos siguen en su sitio… %lld%" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Checking which files are still in place… %lld%</numerusform>
            <numerusform>Checking which files are still in place… %lld%</numerusform>
        </translation>
    </message>
    <message id="Escoge la carpeta VirtualDJ (la que tiene database.xml) o el propio database.xml">
        <source></source>
        <translation>Choose the VirtualDJ folder (the one with database.xml) or database.xml itself</translation>
    </message>
    <message id="Usar esta">
        <source></source>
        <translation>Use this one</translation>
    </message>
    <message id="VirtualDJ no contestó.">
        <source></source>
        <translation>VirtualDJ didn&apos;t answer.</translation>
    </message>
    <message id="VirtualDJ no contesta. Ábrelo con el plugin de Vireluna.">
        <source></source>
        <translation>VirtualDJ isn&apos;t answering. Open it with the Vireluna plugin.</translation>
    </message>
    <message id="Para grabar desde aquí hace falta el plugin 1.2.8.">
        <source></source>
        <translation>Recording from here needs plugin 1.2.8.</translation>
    </message>
    <message id="⏺ VirtualDJ está grabando la noche.">
        <source></source>
        <translation>⏺ VirtualDJ is recording the night.</translation>
    </message>
    <message id="⏹ Grabación parada. VirtualDJ la guardó en su carpeta de grabaciones.">
        <source></source>
        <translation>⏹ Recording stopped. VirtualDJ saved it in its recordings folder.</translation>
    </message>
    <message id="Este control necesita el plugin 1.2.8.">
        <source></source>
        <translation>This control needs plugin 1.2.8.</translation>
    </message>
    <message id="Instala el plugin 1.3.0 para adelantar la canción.">
        <source></source>
        <translation>Install plugin 1.3.0 to skip ahead in the song.</translation>
    </message>
    <message id="No se pudo adelantar: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Couldn&apos;t skip ahead: %@</numerusform>
            <numerusform>Couldn&apos;t skip ahead: %@</numerusform>
        </translation>
    </message>
    <message id="Instala el plugin 1.3.0 para expulsar desde aquí.">
        <source></source>
        <translation>Install plugin 1.3.0 to eject from here.</translation>
    </message>
    <message id="No se pudo expulsar: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Couldn&apos;t eject: %@</numerusform>
            <numerusform>Couldn&apos;t eject: %@</numerusform>
        </translation>
    </message>
    <message id="Instala el plugin 1.3.0 para las perillas de stems.">
        <source></source>
        <translation>Install plugin 1.3.0 for the stem knobs.</translation>
    </message>
    <message id="Bajando «%@»… cuando salga el ✓ arrástralo al deck." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Downloading “%@”… when the ✓ shows, drag it to the deck.</numerusform>
            <numerusform>Downloading “%@”… when the ✓ shows, drag it to the deck.</numerusform>
        </translation>
    </message>
    <message id="✓ «%@» listo: ya lo puedes arrastrar." numerus="yes">
        <source></source>
        <translation>
            <numerusform>✓ “%@” is ready: you can drag it now.</numerusform>
            <numerusform>✓ “%@” is ready: you can drag it now.</numerusform>
        </translation>
    </message>
    <message id="No se pudo bajar «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Couldn&apos;t download “%@”.</numerusform>
            <numerusform>Couldn&apos;t download “%@”.</numerusform>
        </translation>
    </message>
    <message id="No se pudo bajar «%@». Intenta otra vez." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Couldn&apos;t download “%@”. Try again.</numerusform>
            <numerusform>Couldn&apos;t download “%@”. Try again.</numerusform>
        </translation>
    </message>
    <message id="✓ Bajados %lld de %lld." numerus="yes">
        <source></source>
        <translation>
            <numerusform>✓ Downloaded %lld of %lld.</numerusform>
            <numerusform>✓ Downloaded %lld of %lld.</numerusform>
        </translation>
    </message>
    <message id="✓ Bajados %lld de %lld a «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>✓ Downloaded %lld of %lld to “%@”.</numerusform>
            <numerusform>✓ Downloaded %lld of %lld to “%@”.</numerusform>
        </translation>
    </message>
    <message id="Ya está en VirtualDJ → Playlists → «VRLN - %@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>It&apos;s in VirtualDJ → Playlists → “VRLN - %@”.</numerusform>
            <numerusform>It&apos;s in VirtualDJ → Playlists → “VRLN - %@”.</numerusform>
        </translation>
    </message>
    <message id="Caché vaciada. Tu carpeta de música no se tocó.">
        <source></source>
        <translation>Cache emptied. Your music folder wasn&apos;t touched.</translation>
    </message>
    <message id="Para sacar el MP3 hace falta Zenobra instalado (%@)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Extracting the MP3 needs Zenobra installed (%@).</numerusform>
            <numerusform>Extracting the MP3 needs Zenobra installed (%@).</numerusform>
        </translation>
    </message>
    <message id="No se pudo abrir «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Couldn&apos;t open “%@”.</numerusform>
            <numerusform>Couldn&apos;t open “%@”.</numerusform>
        </translation>
    </message>
    <message id="✓ MP3 de «%@» listo." numerus="yes">
        <source></source>
        <translation>
            <numerusform>✓ MP3 of “%@” ready.</numerusform>
            <numerusform>✓ MP3 of “%@” ready.</numerusform>
        </translation>
    </message>
    <message id="No se pudo sacar el MP3 de «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Couldn&apos;t extract the MP3 of “%@”.</numerusform>
            <numerusform>Couldn&apos;t extract the MP3 of “%@”.</numerusform>
        </translation>
    </message>
    <message id="Sin internet: «%@» no está bajada." numerus="yes">
        <source></source>
        <translation>
            <numerusform>No internet: “%@” isn&apos;t downloaded.</numerusform>
            <numerusform>No internet: “%@” isn&apos;t downloaded.</numerusform>
        </translation>
    </message>
    <message id="No encuentro la salida de pre-escucha escogida: conéctala o escoge otra en Ajustes.">
        <source></source>
        <translation>I can&apos;t find the chosen pre-listening output: connect it or choose another in Settings.</translation>
    </message>
    <message id="la salida del sistema">
        <source></source>
        <translation>the system output</translation>
    </message>
    <message id="la salida escogida">
        <source></source>
        <translation>the chosen output</translation>
    </message>
    <message id="Pool · Vireluna">
        <source></source>
        <translation>Pool · Vireluna</translation>
    </message>
    <message id="Mi VirtualDJ · Vireluna">
        <source></source>
        <translation>My VirtualDJ · Vireluna</translation>
    </message>
    <message id="Zenobra · Vireluna">
        <source></source>
        <translation>Zenobra · Vireluna</translation>
    </message>
    <message id="Borrar crate…">
        <source></source>
        <translation>Delete crate…</translation>
    </message>
    <message id="Dejar de seguir">
        <source></source>
        <translation>Unfollow</translation>
    </message>
    <message id="Contraer">
        <source></source>
        <translation>Collapse</translation>
    </message>
    <message id="Expandir">
        <source></source>
        <translation>Expand</translation>
    </message>
    <message id="Buscar">
        <source></source>
        <translation>Search</translation>
    </message>
    <message id="En tu evento">
        <source></source>
        <translation>At your event</translation>
    </message>
    <message id="Herramientas">
        <source></source>
        <translation>Tools</translation>
    </message>
    <message id="Tus clientes, cotizaciones, contratos y facturas">
        <source></source>
        <translation>Your clients, quotes, contracts and invoices</translation>
    </message>
    <message id="Lo que venden los DJs de la comunidad">
        <source></source>
        <translation>What the community&apos;s DJs are selling</translation>
    </message>
    <message id="Vireluna · Admin">
        <source></source>
        <translation>Vireluna · Admin</translation>
    </message>
    <message id="Resumen">
        <source></source>
        <translation>Overview</translation>
    </message>
    <message id="DJs">
        <source></source>
        <translation>DJs</translation>
    </message>
    <message id="Suscriptores">
        <source></source>
        <translation>Subscribers</translation>
    </message>
    <message id="Crecimiento">
        <source></source>
        <translation>Growth</translation>
    </message>
    <message id="Pase gratis">
        <source></source>
        <translation>Free pass</translation>
    </message>
    <message id="En vivo">
        <source></source>
        <translation>Live</translation>
    </message>
    <message id="Dinero">
        <source></source>
        <translation>Money</translation>
    </message>
    <message id="Subidas">
        <source></source>
        <translation>Uploads</translation>
    </message>
    <message id="Comentarios">
        <source></source>
        <translation>Feedback</translation>
    </message>
    <message id="Bitácora">
        <source></source>
        <translation>Log</translation>
    </message>
    <message id="Mi música">
        <source></source>
        <translation>My music</translation>
    </message>
    <message id="Mis playlists">
        <source></source>
        <translation>My playlists</translation>
    </message>
    <message id="Lo que te gusta: suelta canciones aquí. Darle me gusta no baja nada.">
        <source></source>
        <translation>What you like: drop songs here. Liking doesn&apos;t download anything.</translation>
    </message>
    <message id="Crate de la web">
        <source></source>
        <translation>Web crate</translation>
    </message>
    <message id="Nueva playlist o enlace…">
        <source></source>
        <translation>New playlist or link…</translation>
    </message>
    <message id="Importar la de un cliente…">
        <source></source>
        <translation>Import a client&apos;s…</translation>
    </message>
    <message id="Descubrir DJs">
        <source></source>
        <translation>Discover DJs</translation>
    </message>
    <message id="Playlist que sigues (solo lectura, siempre como su DJ la tenga)">
        <source></source>
        <translation>A playlist you follow (read-only, always as its DJ keeps it)</translation>
    </message>
    <message id="Mis DJs">
        <source></source>
        <translation>My DJs</translation>
    </message>
    <message id="Esconder sus playlists">
        <source></source>
        <translation>Hide their playlists</translation>
    </message>
    <message id="Ver sus playlists">
        <source></source>
        <translation>Show their playlists</translation>
    </message>
    <message id="El Pool">
        <source></source>
        <translation>The Pool</translation>
    </message>
    <message id="Leyendo el enlace…">
        <source></source>
        <translation>Reading the link…</translation>
    </message>
    <message id="Aviso">
        <source></source>
        <translation>Notice</translation>
    </message>
    <message id="OK">
        <source></source>
        <translation>OK</translation>
    </message>
    <message id="🧪 Versión beta">
        <source></source>
        <translation>🧪 Beta version</translation>
    </message>
    <message id="¿Borrar la crate «%@»?" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Delete the crate “%@”?</numerusform>
            <numerusform>Delete the crate “%@”?</numerusform>
        </translation>
    </message>
    <message id="Se quita de la app y de la web. Los temas que ya bajaste se quedan en tu computadora.">
        <source></source>
        <translation>It&apos;s removed from the app and the web. The tracks you already downloaded stay on your computer.</translation>
    </message>
    <message id="Cancelar">
        <source></source>
        <translation>Cancel</translation>
    </message>
    <message id="Este programa y los plugins de Vireluna para VirtualDJ están en versión beta. Todo funciona, pero lo seguimos puliendo.">
        <source></source>
        <translation>This program and the Vireluna plugins for VirtualDJ are in beta. Everything works, but we&apos;re still polishing it.</translation>
    </message>
    <message id="Pruébalo con calma antes de usarlo en un evento en vivo: baja y revisa en tu computadora los temas que vas a tocar.">
        <source></source>
        <translation>Try it calmly before using it at a live event: download and check on your computer the tracks you&apos;re going to play.</translation>
    </message>
    <message id="Si algo falla, usa «Enviar comentarios» o «Enviar informe».">
        <source></source>
        <translation>If something fails, use “Send feedback” or “Send report”.</translation>
    </message>
    <message id="Arrástralo al deck de Serato, rekordbox, Traktor o VirtualDJ">
        <source></source>
        <translation>Drag it to a Serato, rekordbox, Traktor or VirtualDJ deck</translation>
    </message>
    <message id="Bajar solo el audio en MP3">
        <source></source>
        <translation>Download only the audio as MP3</translation>
    </message>
    <message id="Bajar (luego lo arrastras de aquí mismo)">
        <source></source>
        <translation>Download (then drag it from right here)</translation>
    </message>
    <message id="Listo: arrástralo a tu programa">
        <source></source>
        <translation>Ready: drag it to your program</translation>
    </message>
    <message id="Listo">
        <source></source>
        <translation>Ready</translation>
    </message>
    <message id="Bajar">
        <source></source>
        <translation>Download</translation>
    </message>
    <message id="Ya está en tu disco · arrástralo a Serato, rekordbox, Traktor o VirtualDJ · clic para verlo en el Finder">
        <source></source>
        <translation>Already on your disk · drag it to Serato, rekordbox, Traktor or VirtualDJ · click to see it in the file manager</translation>
    </message>
    <message id="Bajar a %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Download to %@</numerusform>
            <numerusform>Download to %@</numerusform>
        </translation>
    </message>
    <message id="Pre-escuchando">
        <source></source>
        <translation>Pre-listening</translation>
    </message>
    <message id="Parar">
        <source></source>
        <translation>Stop</translation>
    </message>
    <message id="Parar la pre-escucha (espacio)">
        <source></source>
        <translation>Stop pre-listening (space)</translation>
    </message>
    <message id="por %@ · sin bajar" numerus="yes">
        <source></source>
        <translation>
            <numerusform>on %@ · not downloaded</numerusform>
            <numerusform>on %@ · not downloaded</numerusform>
        </translation>
    </message>
    <message id="por %@ · en disco" numerus="yes">
        <source></source>
        <translation>
            <numerusform>on %@ · on disk</numerusform>
            <numerusform>on %@ · on disk</numerusform>
        </translation>
    </message>
    <message id="El doble clic carga al deck y baja la canción.">
        <source></source>
        <translation>A double click loads the deck and downloads the song.</translation>
    </message>
    <message id="Para escuchar sin bajar usa 🎧 o la barra espaciadora.">
        <source></source>
        <translation>To listen without downloading, use 🎧 or the space bar.</translation>
    </message>
    <message id="🎧 Pre-escuchar: escoge por qué salida de la Mac suena (no sale por VirtualDJ)">
        <source></source>
        <translation>🎧 Pre-listen: choose which output of the computer it plays on (not through VirtualDJ)</translation>
    </message>
    <message id="Salida del sistema">
        <source></source>
        <translation>System output</translation>
    </message>
    <message id="🎧 Pre-escuchar sin bajar (espacio) · suena por ">
        <source></source>
        <translation>🎧 Pre-listen without downloading (space) · plays on </translation>
    </message>
    <message id="No encontré esa canción para pre-escucharla.">
        <source></source>
        <translation>I couldn&apos;t find that song to pre-listen to it.</translation>
    </message>
    <message id="%lld BPM" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld BPM</numerusform>
            <numerusform>%lld BPM</numerusform>
        </translation>
    </message>
    <message id="Disco desconectado">
        <source></source>
        <translation>Disk disconnected</translation>
    </message>
    <message id="Reproducir">
        <source></source>
        <translation>Play</translation>
    </message>
    <message id="Copiar «Artista - Título»">
        <source></source>
        <translation>Copy “Artist - Title”</translation>
    </message>
    <message id="Playlist de %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@&apos;s playlist</numerusform>
            <numerusform>%@&apos;s playlist</numerusform>
        </translation>
    </message>
    <message id="Nada por aquí.">
        <source></source>
        <translation>Nothing here.</translation>
    </message>
    <message id="Ir a la lista de donde suena">
        <source></source>
        <translation>Go to the list it&apos;s playing from</translation>
    </message>
    <message id="Anterior (%@)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Previous (%@)</numerusform>
            <numerusform>Previous (%@)</numerusform>
        </translation>
    </message>
    <message id="Reproducir o pausar (espacio)">
        <source></source>
        <translation>Play or pause (space)</translation>
    </message>
    <message id="Siguiente (%@)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Next (%@)</numerusform>
            <numerusform>Next (%@)</numerusform>
        </translation>
    </message>
    <message id="Ver el video otra vez">
        <source></source>
        <translation>Show the video again</translation>
    </message>
    <message id="Escoge algo para escuchar">
        <source></source>
        <translation>Pick something to listen to</translation>
    </message>
    <message id="Sonando desde ">
        <source></source>
        <translation>Playing from </translation>
    </message>
    <message id="Cerrar la pantalla externa">
        <source></source>
        <translation>Close the external screen</translation>
    </message>
    <message id="Video en la pantalla externa (proyector o TV)">
        <source></source>
        <translation>Video on the external screen (projector or TV)</translation>
    </message>
    <message id="Cargar en Deck A (está sonando)">
        <source></source>
        <translation>Load on Deck A (playing)</translation>
    </message>
    <message id="Cargar en Deck A">
        <source></source>
        <translation>Load on Deck A</translation>
    </message>
    <message id="Cargar en Deck B (está sonando)">
        <source></source>
        <translation>Load on Deck B (playing)</translation>
    </message>
    <message id="Cargar en Deck B">
        <source></source>
        <translation>Load on Deck B</translation>
    </message>
    <message id="▶︎ Mix now">
        <source></source>
        <translation>▶︎ Mix now</translation>
    </message>
    <message id="+ Cola">
        <source></source>
        <translation>+ Queue</translation>
    </message>
    <message id="🎧 Pre-escuchar (espacio)">
        <source></source>
        <translation>🎧 Pre-listen (space)</translation>
    </message>
    <message id="Lo último que escuchaste">
        <source></source>
        <translation>What you listened to last</translation>
    </message>
    <message id="Todavía no has tocado nada.">
        <source></source>
        <translation>You haven&apos;t played anything yet.</translation>
    </message>
    <message id="Agrandar">
        <source></source>
        <translation>Enlarge</translation>
    </message>
    <message id="Agrandar el video">
        <source></source>
        <translation>Enlarge the video</translation>
    </message>
    <message id="Minimizar">
        <source></source>
        <translation>Minimise</translation>
    </message>
    <message id="Minimizar el video a una esquina">
        <source></source>
        <translation>Minimise the video to a corner</translation>
    </message>
    <message id="Salir de pantalla completa">
        <source></source>
        <translation>Exit full screen</translation>
    </message>
    <message id="Salir de pantalla completa (Esc)">
        <source></source>
        <translation>Exit full screen (Esc)</translation>
    </message>
    <message id="Pantalla completa">
        <source></source>
        <translation>Full screen</translation>
    </message>
    <message id="Pantalla completa (Esc para salir)">
        <source></source>
        <translation>Full screen (Esc to exit)</translation>
    </message>
    <message id="Cerrar">
        <source></source>
        <translation>Close</translation>
    </message>
    <message id="Cerrar el video (la música sigue; 🎬 en la barra de abajo lo trae de vuelta)">
        <source></source>
        <translation>Close the video (the music goes on; 🎬 in the bottom bar brings it back)</translation>
    </message>
    <message id="Doble clic: pantalla completa">
        <source></source>
        <translation>Double click: full screen</translation>
    </message>
    <message id="Clic: agrandar el video">
        <source></source>
        <translation>Click: enlarge the video</translation>
    </message>
    <message id="Esc o doble clic para salir">
        <source></source>
        <translation>Esc or double click to exit</translation>
    </message>
    <message id="en tu VirtualDJ">
        <source></source>
        <translation>in your VirtualDJ</translation>
    </message>
    <message id="en la Fonarium">
        <source></source>
        <translation>in Fonarium</translation>
    </message>
    <message id="en la Cinarium">
        <source></source>
        <translation>in Cinarium</translation>
    </message>
    <message id="en el Pool">
        <source></source>
        <translation>in the Pool</translation>
    </message>
    <message id="en el Karaoke">
        <source></source>
        <translation>in Karaoke</translation>
    </message>
    <message id="Solo lo que tengo bajado">
        <source></source>
        <translation>Only what I&apos;ve downloaded</translation>
    </message>
    <message id="Solo lo que ya está en tu disco (y lo de tu VirtualDJ). Funciona sin internet.">
        <source></source>
        <translation>Only what&apos;s already on your disk (and your VirtualDJ&apos;s tracks). Works offline.</translation>
    </message>
    <message id="%lld en tu VirtualDJ" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld in your VirtualDJ</numerusform>
            <numerusform>%lld in your VirtualDJ</numerusform>
        </translation>
    </message>
    <message id="%lld de la Fonarium" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld from Fonarium</numerusform>
            <numerusform>%lld from Fonarium</numerusform>
        </translation>
    </message>
    <message id="%lld de la Cinarium" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld from Cinarium</numerusform>
            <numerusform>%lld from Cinarium</numerusform>
        </translation>
    </message>
    <message id="%lld del Pool" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld from the Pool</numerusform>
            <numerusform>%lld from the Pool</numerusform>
        </translation>
    </message>
    <message id="%lld de Karaoke" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld from Karaoke</numerusform>
            <numerusform>%lld from Karaoke</numerusform>
        </translation>
    </message>
    <message id="Todo">
        <source></source>
        <translation>All</translation>
    </message>
    <message id="%lld en tu disco" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld on your disk</numerusform>
            <numerusform>%lld on your disk</numerusform>
        </translation>
    </message>
    <message id="%lld en tu disco · sin internet" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld on your disk · offline</numerusform>
            <numerusform>%lld on your disk · offline</numerusform>
        </translation>
    </message>
    <message id="Busca solo en: %@." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Searches only in: %@.</numerusform>
            <numerusform>Searches only in: %@.</numerusform>
        </translation>
    </message>
    <message id="Busca en la Fonarium, la Cinarium y el Pool a la vez (lo de tu VirtualDJ, arriba de todo).">
        <source></source>
        <translation>Searches Fonarium, Cinarium and the Pool at once (your VirtualDJ&apos;s tracks at the very top).</translation>
    </message>
    <message id="en lo que marcaste">
        <source></source>
        <translation>in what you picked</translation>
    </message>
    <message id="Nada de «%@» %@." numerus="yes">
        <source></source>
        <translation>
            <numerusform>No “%@” %@.</numerusform>
            <numerusform>No “%@” %@.</numerusform>
        </translation>
    </message>
    <message id="Quizás está en otra fuente.">
        <source></source>
        <translation>Maybe it&apos;s in another source.</translation>
    </message>
    <message id="Buscar en todo">
        <source></source>
        <translation>Search everything</translation>
    </message>
    <message id="Nada con “%@”." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Nothing for “%@”.</numerusform>
            <numerusform>Nothing for “%@”.</numerusform>
        </translation>
    </message>
    <message id="Escribe arriba: artista, canción o género.">
        <source></source>
        <translation>Type above: artist, song or genre.</translation>
    </message>
    <message id="Guardar como playlist">
        <source></source>
        <translation>Save as playlist</translation>
    </message>
    <message id="La copia a Mis playlists, sin bajar nada">
        <source></source>
        <translation>Copies it to My playlists, without downloading anything</translation>
    </message>
    <message id="Borrar crate">
        <source></source>
        <translation>Delete crate</translation>
    </message>
    <message id="Doble clic para tocar · arrastra a Serato, rekordbox, Traktor o VirtualDJ">
        <source></source>
        <translation>Double-click to play · drag to Serato, rekordbox, Traktor or VirtualDJ</translation>
    </message>
    <message id="«%@» en Mis playlists: baja solo lo que vas a usar." numerus="yes">
        <source></source>
        <translation>
            <numerusform>“%@” is in My playlists: download only what you will use.</numerusform>
            <numerusform>“%@” is in My playlists: download only what you will use.</numerusform>
        </translation>
    </message>
    <message id="Borrar del disco…">
        <source></source>
        <translation>Delete from disk…</translation>
    </message>
    <message id="Abrir la carpeta">
        <source></source>
        <translation>Open the folder</translation>
    </message>
    <message id="Cambiar carpeta…">
        <source></source>
        <translation>Change folder…</translation>
    </message>
    <message id=" · por género">
        <source></source>
        <translation> · by genre</translation>
    </message>
    <message id="En %@%@%@. Arrástralas a Serato, rekordbox, Traktor o VirtualDJ; funcionan sin internet." numerus="yes">
        <source></source>
        <translation>
            <numerusform>In %@%@%@. Drag them to Serato, rekordbox, Traktor or VirtualDJ; they work offline.</numerusform>
            <numerusform>In %@%@%@. Drag them to Serato, rekordbox, Traktor or VirtualDJ; they work offline.</numerusform>
        </translation>
    </message>
    <message id="Buscar en lo bajado">
        <source></source>
        <translation>Search your downloads</translation>
    </message>
    <message id="Audio">
        <source></source>
        <translation>Audio</translation>
    </message>
    <message id="Video">
        <source></source>
        <translation>Video</translation>
    </message>
    <message id="Género">
        <source></source>
        <translation>Genre</translation>
    </message>
    <message id="Orden">
        <source></source>
        <translation>Order</translation>
    </message>
    <message id="Recién bajadas">
        <source></source>
        <translation>Just downloaded</translation>
    </message>
    <message id="Artista">
        <source></source>
        <translation>Artist</translation>
    </message>
    <message id="Título">
        <source></source>
        <translation>Title</translation>
    </message>
    <message id="%lld temas · %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld tracks · %@</numerusform>
            <numerusform>%lld tracks · %@</numerusform>
        </translation>
    </message>
    <message id="Se ven %lld · %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Showing %lld · %@</numerusform>
            <numerusform>Showing %lld · %@</numerusform>
        </translation>
    </message>
    <message id="Todavía no has bajado nada.">
        <source></source>
        <translation>You have not downloaded anything yet.</translation>
    </message>
    <message id="Nada con ese filtro.">
        <source></source>
        <translation>Nothing matches that filter.</translation>
    </message>
    <message id="Todos los géneros">
        <source></source>
        <translation>All genres</translation>
    </message>
    <message id="¿Borrar «%@» del disco?" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Delete “%@” from disk?</numerusform>
            <numerusform>Delete “%@” from disk?</numerusform>
        </translation>
    </message>
    <message id="Mandar a la Papelera">
        <source></source>
        <translation>Move to Trash</translation>
    </message>
    <message id="A la Papelera. Si te arrepientes, sácalo de ahí.">
        <source></source>
        <translation>Moved to the Trash. If you change your mind, take it back out.</translation>
    </message>
    <message id="No se pudo mover a la Papelera.">
        <source></source>
        <translation>Could not move it to the Trash.</translation>
    </message>
    <message id="Ya estaba en «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>It was already in “%@”.</numerusform>
            <numerusform>It was already in “%@”.</numerusform>
        </translation>
    </message>
    <message id="Añadida a «%@»" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Added to “%@”</numerusform>
            <numerusform>Added to “%@”</numerusform>
        </translation>
    </message>
    <message id="%lld canciones añadidas a «%@»" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld song added to “%@”</numerusform>
            <numerusform>%lld songs added to “%@”</numerusform>
        </translation>
    </message>
    <message id=" · se baja porque esta playlist tiene prendido «Disponible sin internet»">
        <source></source>
        <translation> · it downloads because this playlist has “Available offline” on</translation>
    </message>
    <message id="%@ (copia)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ (copy)</numerusform>
            <numerusform>%@ (copy)</numerusform>
        </translation>
    </message>
    <message id="Duplicada: «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Duplicated: “%@”.</numerusform>
            <numerusform>Duplicated: “%@”.</numerusform>
        </translation>
    </message>
    <message id="Playlist «%@» borrada. Lo que ya bajaste se queda en tu disco." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Playlist “%@” deleted. What you already downloaded stays on your disk.</numerusform>
            <numerusform>Playlist “%@” deleted. What you already downloaded stays on your disk.</numerusform>
        </translation>
    </message>
    <message id="Llegaste al máximo de playlists en tu cuenta.">
        <source></source>
        <translation>You reached the most playlists your account can hold.</translation>
    </message>
    <message id="En vivo · remasterizado">
        <source></source>
        <translation>Live · remastered</translation>
    </message>
    <message id="Video remasterizado">
        <source></source>
        <translation>Remastered video</translation>
    </message>
    <message id="Video en vivo">
        <source></source>
        <translation>Live video</translation>
    </message>
    <message id="Video oficial">
        <source></source>
        <translation>Official video</translation>
    </message>
    <message id="Quitado de tus favoritos.">
        <source></source>
        <translation>Removed from your favorites.</translation>
    </message>
    <message id="No se pudo quitar de tus favoritos.">
        <source></source>
        <translation>Could not remove it from your favorites.</translation>
    </message>
    <message id="★ «%@» está en tus favoritos: sale al principio de Inicio." numerus="yes">
        <source></source>
        <translation>
            <numerusform>★ “%@” is in your favorites: it shows at the top of Home.</numerusform>
            <numerusform>★ “%@” is in your favorites: it shows at the top of Home.</numerusform>
        </translation>
    </message>
    <message id="No se pudo guardar en tus favoritos.">
        <source></source>
        <translation>Could not save it to your favorites.</translation>
    </message>
    <message id="Géneros">
        <source></source>
        <translation>Genres</translation>
    </message>
    <message id="Tiendas">
        <source></source>
        <translation>Stores</translation>
    </message>
    <message id="Por fecha">
        <source></source>
        <translation>By date</translation>
    </message>
    <message id="Idioma">
        <source></source>
        <translation>Language</translation>
    </message>
    <message id="Ya no está disponible sin internet. Los archivos se quedan en tu disco.">
        <source></source>
        <translation>No longer available offline. The files stay on your disk.</translation>
    </message>
    <message id="%lld archivos a la Papelera." numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld file moved to the Trash.</numerusform>
            <numerusform>%lld files moved to the Trash.</numerusform>
        </translation>
    </message>
    <message id="No había archivos que quitar (los usa otra playlist o ya no estaban).">
        <source></source>
        <translation>There were no files to remove (another playlist uses them, or they were already gone).</translation>
    </message>
    <message id="Ya tienes en tu disco todo lo de «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Everything in “%@” is already on your disk.</numerusform>
            <numerusform>Everything in “%@” is already on your disk.</numerusform>
        </translation>
    </message>
    <message id="Sin internet: se bajan al volver la red.">
        <source></source>
        <translation>No internet: they&apos;ll download when the network is back.</translation>
    </message>
    <message id=" En VirtualDJ → Playlists → «VRLN - %@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform> In VirtualDJ → Playlists → “VRLN - %@”.</numerusform>
            <numerusform> In VirtualDJ → Playlists → “VRLN - %@”.</numerusform>
        </translation>
    </message>
    <message id="✓ «%@»: bajadas %lld de %lld." numerus="yes">
        <source></source>
        <translation>
            <numerusform>✓ “%@”: downloaded %lld of %lld.</numerusform>
            <numerusform>✓ “%@”: downloaded %lld of %lld.</numerusform>
        </translation>
    </message>
    <message id=" %lld no: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform> %lld failed: %@</numerusform>
            <numerusform> %lld failed: %@</numerusform>
        </translation>
    </message>
    <message id="intenta otra vez.">
        <source></source>
        <translation>try again.</translation>
    </message>
    <message id="Todavía no hay nada de «%@» en tu disco. Usa «Bajar solo lo que falta» primero." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Nothing from “%@” is on your disk yet. Use “Download only what&apos;s missing” first.</numerusform>
            <numerusform>Nothing from “%@” is on your disk yet. Use “Download only what&apos;s missing” first.</numerusform>
        </translation>
    </message>
    <message id="Se exportan las %lld canciones que ya están en tu disco." numerus="yes">
        <source></source>
        <translation>
            <numerusform>The %lld song already on your disk will be exported.</numerusform>
            <numerusform>The %lld songs already on your disk will be exported.</numerusform>
        </translation>
    </message>
    <message id="No se pudo guardar el .m3u.">
        <source></source>
        <translation>The .m3u couldn&apos;t be saved.</translation>
    </message>
    <message id="✓ Exportadas %lld de %lld a «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>✓ Exported %lld of %lld to “%@”.</numerusform>
            <numerusform>✓ Exported %lld of %lld to “%@”.</numerusform>
        </translation>
    </message>
    <message id="Primero baja algo de «%@»: VirtualDJ solo ve lo que está en tu disco." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Download something from “%@” first: VirtualDJ only sees what&apos;s on your disk.</numerusform>
            <numerusform>Download something from “%@” first: VirtualDJ only sees what&apos;s on your disk.</numerusform>
        </translation>
    </message>
    <message id="✓ En VirtualDJ → Playlists → «VRLN - %@» (lo que ya está en tu disco)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>✓ In VirtualDJ → Playlists → “VRLN - %@” (what&apos;s already on your disk).</numerusform>
            <numerusform>✓ In VirtualDJ → Playlists → “VRLN - %@” (what&apos;s already on your disk).</numerusform>
        </translation>
    </message>
    <message id="+ Cola: «%@» (%lld en cola)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>+ Queue: “%@” (%lld in the queue).</numerusform>
            <numerusform>+ Queue: “%@” (%lld in the queue).</numerusform>
        </translation>
    </message>
    <message id="«%@» ya está en la cola." numerus="yes">
        <source></source>
        <translation>
            <numerusform>“%@” is already in the queue.</numerusform>
            <numerusform>“%@” is already in the queue.</numerusform>
        </translation>
    </message>
    <message id="+ Cola: %lld de «%@» (%lld en cola)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>+ Queue: %lld from “%@” (%lld in the queue)</numerusform>
            <numerusform>+ Queue: %lld from “%@” (%lld in the queue)</numerusform>
        </translation>
    </message>
    <message id="+ Cola: 1 canción (%lld en cola)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>+ Queue: 1 song (%lld in the queue)</numerusform>
            <numerusform>+ Queue: 1 song (%lld in the queue)</numerusform>
        </translation>
    </message>
    <message id="+ Cola: %lld canciones (%lld en cola)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>+ Queue: %lld songs (%lld in the queue)</numerusform>
            <numerusform>+ Queue: %lld songs (%lld in the queue)</numerusform>
        </translation>
    </message>
    <message id="Nada nuevo de «%@» para la cola" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Nothing new from “%@” for the queue</numerusform>
            <numerusform>Nothing new from “%@” for the queue</numerusform>
        </translation>
    </message>
    <message id="Nada nuevo para la cola">
        <source></source>
        <translation>Nothing new for the queue</translation>
    </message>
    <message id="1 ya estaba">
        <source></source>
        <translation>1 was already there</translation>
    </message>
    <message id="%lld ya estaban" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld were already there</numerusform>
            <numerusform>%lld were already there</numerusform>
        </translation>
    </message>
    <message id="1 no se encontró">
        <source></source>
        <translation>1 wasn&apos;t found</translation>
    </message>
    <message id="%lld no se encontraron" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld weren&apos;t found</numerusform>
            <numerusform>%lld weren&apos;t found</numerusform>
        </translation>
    </message>
    <message id="El archivo no está en el disco.">
        <source></source>
        <translation>The file isn&apos;t on the disk.</translation>
    </message>
    <message id="No se pudo bajar.">
        <source></source>
        <translation>Couldn&apos;t download it.</translation>
    </message>
    <message id="Ya estoy preparando «%@» para VirtualDJ: espera un momento." numerus="yes">
        <source></source>
        <translation>
            <numerusform>I&apos;m already getting “%@” ready for VirtualDJ: give me a moment.</numerusform>
            <numerusform>I&apos;m already getting “%@” ready for VirtualDJ: give me a moment.</numerusform>
        </translation>
    </message>
    <message id="Bajando «%@» para VirtualDJ…" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Downloading “%@” for VirtualDJ…</numerusform>
            <numerusform>Downloading “%@” for VirtualDJ…</numerusform>
        </translation>
    </message>
    <message id="«%@» cargada en el Deck %@." numerus="yes">
        <source></source>
        <translation>
            <numerusform>“%@” loaded on Deck %@.</numerusform>
            <numerusform>“%@” loaded on Deck %@.</numerusform>
        </translation>
    </message>
    <message id="«%@» cargada en VirtualDJ." numerus="yes">
        <source></source>
        <translation>
            <numerusform>“%@” loaded in VirtualDJ.</numerusform>
            <numerusform>“%@” loaded in VirtualDJ.</numerusform>
        </translation>
    </message>
    <message id="«%@» añadida al automix de VirtualDJ." numerus="yes">
        <source></source>
        <translation>
            <numerusform>“%@” added to VirtualDJ&apos;s automix.</numerusform>
            <numerusform>“%@” added to VirtualDJ&apos;s automix.</numerusform>
        </translation>
    </message>
    <message id="Espera: ya hay un Mix now en camino.">
        <source></source>
        <translation>Wait: a Mix now is already on its way.</translation>
    </message>
    <message id="No se pudo preparar «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Couldn&apos;t get “%@” ready.</numerusform>
            <numerusform>Couldn&apos;t get “%@” ready.</numerusform>
        </translation>
    </message>
    <message id="▶︎ Mezclando «%@» en el deck %lld." numerus="yes">
        <source></source>
        <translation>
            <numerusform>▶︎ Mixing “%@” on deck %lld.</numerusform>
            <numerusform>▶︎ Mixing “%@” on deck %lld.</numerusform>
        </translation>
    </message>
    <message id="▶︎ Mezclando «%@» en VirtualDJ." numerus="yes">
        <source></source>
        <translation>
            <numerusform>▶︎ Mixing “%@” in VirtualDJ.</numerusform>
            <numerusform>▶︎ Mixing “%@” in VirtualDJ.</numerusform>
        </translation>
    </message>
    <message id="+ Cola de VirtualDJ">
        <source></source>
        <translation>+ VirtualDJ queue</translation>
    </message>
    <message id="Todo a la cola">
        <source></source>
        <translation>All to the queue</translation>
    </message>
    <message id="Manda las %lld a la cola de VirtualDJ, en este orden, para darles Mix now (o «Mezclar sola»)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Sends the %lld to the VirtualDJ queue, in this order, to Mix now them (or “Mix by itself”)</numerusform>
            <numerusform>Sends the %lld to the VirtualDJ queue, in this order, to Mix now them (or “Mix by itself”)</numerusform>
        </translation>
    </message>
    <message id="Mix now en VirtualDJ">
        <source></source>
        <translation>Mix now in VirtualDJ</translation>
    </message>
    <message id="«%@» dura %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>“%@” lasts %@</numerusform>
            <numerusform>“%@” lasts %@</numerusform>
        </translation>
    </message>
    <message id="Es un mix largo. VirtualDJ puede tardar un rato en bajarlo y analizarlo, y mientras tanto parece congelado: no le des otra vez ni lo cierres. Si lo vas a tocar en un evento, bájalo antes con tiempo.">
        <source></source>
        <translation>It&apos;s a long mix. VirtualDJ may take a while to download and analyse it, and meanwhile it looks frozen: don&apos;t press again or close it. If you&apos;re going to play it at an event, download it well beforehand.</translation>
    </message>
    <message id="Cargar igual">
        <source></source>
        <translation>Load anyway</translation>
    </message>
    <message id="Suena ahora">
        <source></source>
        <translation>Now playing</translation>
    </message>
    <message id="App completa">
        <source></source>
        <translation>Full app</translation>
    </message>
    <message id="Volver a la app completa (%@)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Back to the full app (%@)</numerusform>
            <numerusform>Back to the full app (%@)</numerusform>
        </translation>
    </message>
    <message id="Controlar VirtualDJ desde aquí">
        <source></source>
        <translation>Control VirtualDJ from here</translation>
    </message>
    <message id="Abrir encima de VirtualDJ">
        <source></source>
        <translation>Open on top of VirtualDJ</translation>
    </message>
    <message id="modo compañero · %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>companion mode · %@</numerusform>
            <numerusform>companion mode · %@</numerusform>
        </translation>
    </message>
    <message id="para usar encima de VirtualDJ">
        <source></source>
        <translation>to use on top of VirtualDJ</translation>
    </message>
    <message id="Pone la app encima de VirtualDJ: busca, cola, Mix now y peticiones sin salir de la cabina (%@)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Puts the app on top of VirtualDJ: search, queue, Mix now and requests without leaving the booth (%@)</numerusform>
            <numerusform>Puts the app on top of VirtualDJ: search, queue, Mix now and requests without leaving the booth (%@)</numerusform>
        </translation>
    </message>
    <message id="Encoge la app para usarla encima de VirtualDJ o al lado de Serato, rekordbox o Traktor (%@)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Shrinks the app to use it on top of VirtualDJ or beside Serato, rekordbox or Traktor (%@)</numerusform>
            <numerusform>Shrinks the app to use it on top of VirtualDJ or beside Serato, rekordbox or Traktor (%@)</numerusform>
        </translation>
    </message>
    <message id="**Nuevo:** usa Vireluna encima de VirtualDJ: busca, cola, Mix now y peticiones sin salir de la cabina.">
        <source></source>
        <translation>**New:** use Vireluna on top of VirtualDJ: search, queue, Mix now and requests without leaving the booth.</translation>
    </message>
    <message id="la plataforma de videos">
        <source></source>
        <translation>the video platform</translation>
    </message>
    <message id="Playlist importada">
        <source></source>
        <translation>Imported playlist</translation>
    </message>
    <message id="«%@» guardada con %lld temas. Nada se bajó: usa 🎧 para oír y «Bajar solo lo que falta»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>“%@” saved with %lld tracks. Nothing was downloaded: use 🎧 to listen and “Download only what’s missing”.</numerusform>
            <numerusform>“%@” saved with %lld tracks. Nothing was downloaded: use 🎧 to listen and “Download only what’s missing”.</numerusform>
        </translation>
    </message>
    <message id="Pega el enlace de una playlist o de una canción de Spotify, Apple Music, Tidal o de la plataforma de videos (o de su app de música).">
        <source></source>
        <translation>Paste the link of a playlist or a song from Spotify, Apple Music, Tidal or the video platform (or its music app).</translation>
    </message>
    <message id="Ese enlace de Spotify no es de una playlist.">
        <source></source>
        <translation>That Spotify link isn&apos;t a playlist.</translation>
    </message>
    <message id="No pude leer esa playlist de Spotify. ¿Es pública?">
        <source></source>
        <translation>I couldn&apos;t read that Spotify playlist. Is it public?</translation>
    </message>
    <message id="La playlist de Spotify vino vacía. ¿Es pública?">
        <source></source>
        <translation>The Spotify playlist came back empty. Is it public?</translation>
    </message>
    <message id="Playlist de Spotify">
        <source></source>
        <translation>Spotify playlist</translation>
    </message>
    <message id="Ese enlace de Apple Music no es de una playlist ni de una canción.">
        <source></source>
        <translation>That Apple Music link isn&apos;t a playlist or a song.</translation>
    </message>
    <message id="No pude leer esa playlist de Apple Music. ¿Es pública?">
        <source></source>
        <translation>I couldn&apos;t read that Apple Music playlist. Is it public?</translation>
    </message>
    <message id="Playlist de Apple Music">
        <source></source>
        <translation>Apple Music playlist</translation>
    </message>
    <message id="La playlist de Apple Music vino vacía. ¿Es pública?">
        <source></source>
        <translation>The Apple Music playlist came back empty. Is it public?</translation>
    </message>
    <message id="No pude leer esa canción de Tidal.">
        <source></source>
        <translation>I couldn&apos;t read that Tidal song.</translation>
    </message>
    <message id="Ese enlace de Tidal no es de una playlist ni de una canción.">
        <source></source>
        <translation>That Tidal link isn&apos;t a playlist or a song.</translation>
    </message>
    <message id="Playlist de Tidal">
        <source></source>
        <translation>Tidal playlist</translation>
    </message>
    <message id="No pude leer esa playlist de Tidal. ¿Es pública?">
        <source></source>
        <translation>I couldn&apos;t read that Tidal playlist. Is it public?</translation>
    </message>
    <message id="El motor de la Fonarium todavía se está preparando. Prueba otra vez en un minuto.">
        <source></source>
        <translation>The Fonarium engine is still getting ready. Try again in a minute.</translation>
    </message>
    <message id="No pude leer esa playlist de la plataforma de videos. ¿Es pública o no listada?">
        <source></source>
        <translation>I couldn&apos;t read that video platform playlist. Is it public or unlisted?</translation>
    </message>
    <message id="No pude leer ese video. ¿Es público?">
        <source></source>
        <translation>I couldn&apos;t read that video. Is it public?</translation>
    </message>
    <message id="La plataforma de videos dice que esa playlist no existe: casi siempre es porque es PRIVADA. Pídele al cliente que allí la cambie a «No listada» o «Pública» (Compartir → visibilidad) y te mande el enlace otra vez.">
        <source></source>
        <translation>The video platform says that playlist doesn&apos;t exist: it&apos;s almost always because it&apos;s PRIVATE. Ask the client to change it there to “Unlisted” or “Public” (Share → visibility) and send you the link again.</translation>
    </message>
    <message id="No está">
        <source></source>
        <translation>Not found</translation>
    </message>
    <message id="Volver a ponerla">
        <source></source>
        <translation>Put it back</translation>
    </message>
    <message id="Quitar de la playlist">
        <source></source>
        <translation>Remove from the playlist</translation>
    </message>
    <message id="Importar la playlist de un cliente">
        <source></source>
        <translation>Import a client&apos;s playlist</translation>
    </message>
    <message id="Pega el enlace de una playlist de Spotify, Apple Music, Tidal o de la plataforma de videos (o de su app de música). Cada canción se busca en la Fonarium, en su versión original, como la conoce el cliente. Si el enlace es de una sola canción, te la busco para tocarla o bajarla.">
        <source></source>
        <translation>Paste the link of a playlist from Spotify, Apple Music, Tidal or the video platform (or its music app). Each song is looked up in the Fonarium, in its original version, as the client knows it. If the link is a single song, I&apos;ll find it for you to play or download.</translation>
    </message>
    <message id="Enlace de una playlist o de una canción (Spotify, Apple Music, Tidal o la plataforma de videos)">
        <source></source>
        <translation>Link of a playlist or a song (Spotify, Apple Music, Tidal or the video platform)</translation>
    </message>
    <message id="Nombre de la playlist">
        <source></source>
        <translation>Playlist name</translation>
    </message>
    <message id="Tidal solo deja leer las primeras 50 canciones de una playlist.">
        <source></source>
        <translation>Tidal only lets the first 50 songs of a playlist be read.</translation>
    </message>
    <message id="Se guarda en «Mis playlists» sin bajar nada: pre-escucha con 🎧 y baja solo lo que vas a usar (o «Disponible sin internet»).">
        <source></source>
        <translation>It&apos;s saved in “My playlists” without downloading anything: pre-listen with 🎧 and download only what you&apos;ll use (or “Available offline”).</translation>
    </message>
    <message id="Leyendo…">
        <source></source>
        <translation>Reading…</translation>
    </message>
    <message id="Leer">
        <source></source>
        <translation>Read</translation>
    </message>
    <message id="%lld canciones de %@ · %lld encontradas" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld songs from %@ · %lld found</numerusform>
            <numerusform>%lld songs from %@ · %lld found</numerusform>
        </translation>
    </message>
    <message id="Guardando…">
        <source></source>
        <translation>Saving…</translation>
    </message>
    <message id="Guardar en Mis playlists">
        <source></source>
        <translation>Save to My playlists</translation>
    </message>
    <message id="calculando la onda…">
        <source></source>
        <translation>computing the waveform…</translation>
    </message>
    <message id="no se pudo leer la onda">
        <source></source>
        <translation>the waveform could not be read</translation>
    </message>
    <message id="Listas">
        <source></source>
        <translation>Lists</translation>
    </message>
    <message id="El set está vacío.">
        <source></source>
        <translation>The set is empty.</translation>
    </message>
    <message id="No encontré la carpeta de VirtualDJ en esta computadora.">
        <source></source>
        <translation>I couldn&apos;t find the VirtualDJ folder on this computer.</translation>
    </message>
    <message id="No se pudo escribir la lista en la carpeta de VirtualDJ.">
        <source></source>
        <translation>Couldn&apos;t write the list into the VirtualDJ folder.</translation>
    </message>
    <message id="✓ «%@» está en VirtualDJ → %@, con %lld temas en orden." numerus="yes">
        <source></source>
        <translation>
            <numerusform>✓ “%@” is in VirtualDJ → %@, with %lld track in order.</numerusform>
            <numerusform>✓ “%@” is in VirtualDJ → %@, with %lld tracks in order.</numerusform>
        </translation>
    </message>
    <message id="Si no la ves, cierra y abre VirtualDJ.">
        <source></source>
        <translation>If you don&apos;t see it, close and reopen VirtualDJ.</translation>
    </message>
    <message id="%lld no están en el disco y se quedaron fuera." numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld isn&apos;t on the disk and was left out.</numerusform>
            <numerusform>%lld aren&apos;t on the disk and were left out.</numerusform>
        </translation>
    </message>
    <message id="key cercana">
        <source></source>
        <translation>close key</translation>
    </message>
    <message id="choque de key">
        <source></source>
        <translation>key clash</translation>
    </message>
    <message id="energía %@%lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform>energy %@%lld</numerusform>
            <numerusform>energy %@%lld</numerusform>
        </translation>
    </message>
    <message id="El próximo va %lld BPM más rápido." numerus="yes">
        <source></source>
        <translation>
            <numerusform>The next one is %lld BPM faster.</numerusform>
            <numerusform>The next one is %lld BPM faster.</numerusform>
        </translation>
    </message>
    <message id="El próximo va %lld BPM más lento." numerus="yes">
        <source></source>
        <translation>
            <numerusform>The next one is %lld BPM slower.</numerusform>
            <numerusform>The next one is %lld BPM slower.</numerusform>
        </translation>
    </message>
    <message id="De %@ a %@: cerca en la rueda, pero no vecinas. Pruébala antes." numerus="yes">
        <source></source>
        <translation>
            <numerusform>From %@ to %@: close on the wheel, but not neighbours. Try it first.</numerusform>
            <numerusform>From %@ to %@: close on the wheel, but not neighbours. Try it first.</numerusform>
        </translation>
    </message>
    <message id="De %@ a %@: las keys chocan." numerus="yes">
        <source></source>
        <translation>
            <numerusform>From %@ to %@: the keys clash.</numerusform>
            <numerusform>From %@ to %@: the keys clash.</numerusform>
        </translation>
    </message>
    <message id="La energía sube %lld puntos de golpe." numerus="yes">
        <source></source>
        <translation>
            <numerusform>The energy jumps %lld point up at once.</numerusform>
            <numerusform>The energy jumps %lld points up at once.</numerusform>
        </translation>
    </message>
    <message id="La energía baja %lld puntos de golpe." numerus="yes">
        <source></source>
        <translation>
            <numerusform>The energy drops %lld point at once.</numerusform>
            <numerusform>The energy drops %lld points at once.</numerusform>
        </translation>
    </message>
    <message id="pega">
        <source></source>
        <translation>fits</translation>
    </message>
    <message id="Pega: BPM, key y energía van bien.">
        <source></source>
        <translation>Fits: BPM, key and energy work well.</translation>
    </message>
    <message id="Set nuevo">
        <source></source>
        <translation>New set</translation>
    </message>
    <message id="Se manda a la Papelera (no se borra para siempre). Si está en una playlist, se queda en ella como «sin bajar».">
        <source></source>
        <translation>It goes to the Trash (not deleted forever). If it is in a playlist, it stays there as “not downloaded”.</translation>
    </message>
    <message id="La respuesta del servidor pasa de %lld MB; no se leyó." numerus="yes">
        <source></source>
        <translation>
            <numerusform>The server&apos;s reply is over %lld MB; it was not read.</numerusform>
            <numerusform>The server&apos;s reply is over %lld MB; it was not read.</numerusform>
        </translation>
    </message>
    <message id="El servidor dio una dirección que no se puede abrir.">
        <source></source>
        <translation>The server gave an address that cannot be opened.</translation>
    </message>
    <message id="No se pudo cargar la lista (error %lld)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Couldn&apos;t load the list (error %lld).</numerusform>
            <numerusform>Couldn&apos;t load the list (error %lld).</numerusform>
        </translation>
    </message>
    <message id="apagado">
        <source></source>
        <translation>switched off</translation>
    </message>
    <message id="se cayó el puente">
        <source></source>
        <translation>the bridge went down</translation>
    </message>
    <message id="el deck que entra se paró">
        <source></source>
        <translation>the incoming deck stopped</translation>
    </message>
    <message id="el deck que sale se paró">
        <source></source>
        <translation>the outgoing deck stopped</translation>
    </message>
    <message id="el DJ movió el pitch del deck %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>the DJ moved the pitch of deck %@</numerusform>
            <numerusform>the DJ moved the pitch of deck %@</numerusform>
        </translation>
    </message>
    <message id="el pitch del deck %@ se movió a mano" numerus="yes">
        <source></source>
        <translation>
            <numerusform>the pitch of deck %@ was moved by hand</numerusform>
            <numerusform>the pitch of deck %@ was moved by hand</numerusform>
        </translation>
    </message>
    <message id="el pitch del deck %@ no alcanza (rango)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>the pitch of deck %@ cannot reach it (range)</numerusform>
            <numerusform>the pitch of deck %@ cannot reach it (range)</numerusform>
        </translation>
    </message>
    <message id="Acoplando %@ → %@ BPM · ahora %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Coupling %@ → %@ BPM · now %@</numerusform>
            <numerusform>Coupling %@ → %@ BPM · now %@</numerusform>
        </translation>
    </message>
    <message id="mezcla terminada">
        <source></source>
        <translation>mix finished</translation>
    </message>
    <message id="El acople necesita el plugin 1.3.1.">
        <source></source>
        <translation>Tempo coupling needs plugin 1.3.1.</translation>
    </message>
    <message id="Acoplando %@ → %@ BPM" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Coupling %@ → %@ BPM</numerusform>
            <numerusform>Coupling %@ → %@ BPM</numerusform>
        </translation>
    </message>
    <message id="Diferencia grande de BPM (%@ %): mezcla normal, sin acople." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Large BPM difference (%@ %): normal mix, no coupling.</numerusform>
            <numerusform>Large BPM difference (%@ %): normal mix, no coupling.</numerusform>
        </translation>
    </message>
    <message id="Acople suelto: %@." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Coupling released: %@.</numerusform>
            <numerusform>Coupling released: %@.</numerusform>
        </translation>
    </message>
    <message id="fin del ensayo">
        <source></source>
        <translation>end of the rehearsal</translation>
    </message>
    <message id="Acople de tempo">
        <source></source>
        <translation>Tempo coupling</translation>
    </message>
    <message id="Hasta %lld %" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Up to %lld %</numerusform>
            <numerusform>Up to %lld %</numerusform>
        </translation>
    </message>
    <message id="Al mezclar, el tempo pasa poco a poco del BPM del que sale al BPM original del que entra, siguiendo el crossfader. Hasta %lld % de diferencia." numerus="yes">
        <source></source>
        <translation>
            <numerusform>When mixing, the tempo moves little by little from the outgoing track’s BPM to the incoming track’s original BPM, following the crossfader. Up to %lld % difference.</numerusform>
            <numerusform>When mixing, the tempo moves little by little from the outgoing track’s BPM to the incoming track’s original BPM, following the crossfader. Up to %lld % difference.</numerusform>
        </translation>
    </message>
    <message id="Nudge −: frena mientras lo aprietas">
        <source></source>
        <translation>Nudge −: slows down while you hold it</translation>
    </message>
    <message id="Nudge +: empuja mientras lo aprietas">
        <source></source>
        <translation>Nudge +: speeds up while you hold it</translation>
    </message>
    <message id="Cue de audífonos (pfl on/off)">
        <source></source>
        <translation>Headphone cue (pfl on/off)</translation>
    </message>
    <message id="Volumen del deck A (volume N%)">
        <source></source>
        <translation>Deck A volume (volume N%)</translation>
    </message>
    <message id="Volumen del deck B (volume N%)">
        <source></source>
        <translation>Deck B volume (volume N%)</translation>
    </message>
    <message id="Vúmetros: deck A, salida master (al centro) y deck B">
        <source></source>
        <translation>Level meters: deck A, master output (centre) and deck B</translation>
    </message>
    <message id=" en mute: toca para oírlo">
        <source></source>
        <translation> muted: tap to hear it</translation>
    </message>
    <message id="Toca para mute de ">
        <source></source>
        <translation>Tap to mute </translation>
    </message>
    <message id="Crossfader (crossfader N%)">
        <source></source>
        <translation>Crossfader (crossfader N%)</translation>
    </message>
    <message id="Crossfader: se ve; moverlo necesita el plugin 1.2.8">
        <source></source>
        <translation>Crossfader: shown; moving it needs plugin 1.2.8</translation>
    </message>
    <message id=": arrastra arriba/abajo o usa la rueda · doble clic al 100 %">
        <source></source>
        <translation>: drag up/down or use the wheel · double-click for 100 %</translation>
    </message>
    <message id=": arrastra arriba/abajo o usa la rueda · doble clic al centro">
        <source></source>
        <translation>: drag up/down or use the wheel · double-click to centre</translation>
    </message>
    <message id=": necesita el plugin 1.3.0">
        <source></source>
        <translation>: needs plugin 1.3.0</translation>
    </message>
    <message id=": necesita el plugin 1.2.8">
        <source></source>
        <translation>: needs plugin 1.2.8</translation>
    </message>
    <message id="Key lock on/off: el tono no cambia con el tempo">
        <source></source>
        <translation>Key lock on/off: the key does not change with the tempo</translation>
    </message>
    <message id="Pitch: abajo = más tempo (como VirtualDJ) · doble clic = 0 % · rueda = 0,1 %">
        <source></source>
        <translation>Pitch: down = faster (as in VirtualDJ) · double-click = 0 % · wheel = 0.1 %</translation>
    </message>
    <message id="Pitch: necesita el plugin 1.2.8">
        <source></source>
        <translation>Pitch: needs plugin 1.2.8</translation>
    </message>
    <message id="Rango del pitch (pitch_range)">
        <source></source>
        <translation>Pitch range (pitch_range)</translation>
    </message>
    <message id="Rango del pitch: necesita el plugin 1.3.1">
        <source></source>
        <translation>Pitch range: needs plugin 1.3.1</translation>
    </message>
    <message id="No encontré «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>I couldn&apos;t find “%@”.</numerusform>
            <numerusform>I couldn&apos;t find “%@”.</numerusform>
        </translation>
    </message>
    <message id="Buscando los %lld temas de «%@»…" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Looking for the %lld song of “%@”…</numerusform>
            <numerusform>Looking for the %lld songs of “%@”…</numerusform>
        </translation>
    </message>
    <message id="No encontré los temas de «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>I couldn&apos;t find the songs of “%@”.</numerusform>
            <numerusform>I couldn&apos;t find the songs of “%@”.</numerusform>
        </translation>
    </message>
    <message id="Buscando los %lld temas de «%@» para la cola…" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Looking for the %lld song of “%@” for the queue…</numerusform>
            <numerusform>Looking for the %lld songs of “%@” for the queue…</numerusform>
        </translation>
    </message>
    <message id="Lo nuevo">
        <source></source>
        <translation>What&apos;s new</translation>
    </message>
    <message id="Nuevos en Español">
        <source></source>
        <translation>New in Spanish</translation>
    </message>
    <message id="Nuevos Mundial">
        <source></source>
        <translation>New Worldwide</translation>
    </message>
    <message id="Lo latino que entró al pool esta semana">
        <source></source>
        <translation>The Latin music that entered the pool this week</translation>
    </message>
    <message id="Lo mundial que entró al pool esta semana">
        <source></source>
        <translation>The music from around the world that entered the pool this week</translation>
    </message>
    <message id="el pool de Vireluna">
        <source></source>
        <translation>the Vireluna pool</translation>
    </message>
    <message id="Los hits que no pueden faltar en ninguna fiesta">
        <source></source>
        <translation>The hits no party can do without</translation>
    </message>
    <message id="Del 2000 al 2009, cuando el reggaetón era calle">
        <source></source>
        <translation>From 2000 to 2009, when reggaeton was street</translation>
    </message>
    <message id="Salsa y nada más: la brava, la romántica y la de la esquina">
        <source></source>
        <translation>Salsa and nothing else: the fierce, the romantic and the street-corner kind</translation>
    </message>
    <message id="Pa' prender la boda cuando salen los globos">
        <source></source>
        <translation>To light up the wedding when the balloons come out</translation>
    </message>
    <message id="«%@» creada con 1 canción." numerus="yes">
        <source></source>
        <translation>
            <numerusform>“%@” created with 1 song.</numerusform>
            <numerusform>“%@” created with 1 song.</numerusform>
        </translation>
    </message>
    <message id="«%@» creada con %lld canciones." numerus="yes">
        <source></source>
        <translation>
            <numerusform>“%@” created with %lld song.</numerusform>
            <numerusform>“%@” created with %lld songs.</numerusform>
        </translation>
    </message>
    <message id="🆕 Lo más nuevo · Latino">
        <source></source>
        <translation>🆕 Newest · Latin</translation>
    </message>
    <message id="🆕 Lo más nuevo · Mundial">
        <source></source>
        <translation>🆕 Newest · World</translation>
    </message>
    <message id="🏷️ %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>🏷️ %@</numerusform>
            <numerusform>🏷️ %@</numerusform>
        </translation>
    </message>
    <message id="🏷️ %@ · Mundial" numerus="yes">
        <source></source>
        <translation>
            <numerusform>🏷️ %@ · World</numerusform>
            <numerusform>🏷️ %@ · World</numerusform>
        </translation>
    </message>
    <message id="─────  🏷️ TIENDAS  ─────">
        <source></source>
        <translation>─────  🏷️ STORES  ─────</translation>
    </message>
    <message id="Todo (como siempre)">
        <source></source>
        <translation>Everything (as always)</translation>
    </message>
    <message id="Escogido">
        <source></source>
        <translation>Chosen</translation>
    </message>
    <message id="%lld de %lld carpetas" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld of %lld folders</numerusform>
            <numerusform>%lld of %lld folders</numerusform>
        </translation>
    </message>
    <message id="Instala el plugin de Vireluna para ver esto en VirtualDJ.">
        <source></source>
        <translation>Install the Vireluna plugin to see this in VirtualDJ.</translation>
    </message>
    <message id="Actualiza el plugin para escoger qué se ve (tienes la %@; hace falta la %@)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Update the plugin to choose what shows (you have %@; %@ is needed).</numerusform>
            <numerusform>Update the plugin to choose what shows (you have %@; %@ is needed).</numerusform>
        </translation>
    </message>
    <message id="Lo tuyo">
        <source></source>
        <translation>Yours</translation>
    </message>
    <message id="🙋 Peticiones del público">
        <source></source>
        <translation>🙋 Audience requests</translation>
    </message>
    <message id="💾 Mi Disco">
        <source></source>
        <translation>💾 My Disk</translation>
    </message>
    <message id="⭐ Tus me gusta">
        <source></source>
        <translation>⭐ Your likes</translation>
    </message>
    <message id="🕒 Recién tocadas">
        <source></source>
        <translation>🕒 Recently played</translation>
    </message>
    <message id="📁 Mis playlists">
        <source></source>
        <translation>📁 My playlists</translation>
    </message>
    <message id="👤 DJs que sigues">
        <source></source>
        <translation>👤 DJs you follow</translation>
    </message>
    <message id="🌐 Discos de la comunidad">
        <source></source>
        <translation>🌐 Community records</translation>
    </message>
    <message id="🔥 Lo más Hot">
        <source></source>
        <translation>🔥 Hottest</translation>
    </message>
    <message id="🆕 Nuevos esta semana">
        <source></source>
        <translation>🆕 New this week</translation>
    </message>
    <message id="📅 Por mes">
        <source></source>
        <translation>📅 By month</translation>
    </message>
    <message id="🎵 Playlists de Vireluna">
        <source></source>
        <translation>🎵 Vireluna playlists</translation>
    </message>
    <message id="Más">
        <source></source>
        <translation>More</translation>
    </message>
    <message id="🎬 Videos (por género)">
        <source></source>
        <translation>🎬 Videos (by genre)</translation>
    </message>
    <message id="🎤 Karaokes">
        <source></source>
        <translation>🎤 Karaokes</translation>
    </message>
    <message id="1 escogida">
        <source></source>
        <translation>1 chosen</translation>
    </message>
    <message id="%lld escogidas" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld chosen</numerusform>
            <numerusform>%lld chosen</numerusform>
        </translation>
    </message>
    <message id="Instala el plugin de Vireluna (Ajustes → VirtualDJ) para verlo en VirtualDJ.">
        <source></source>
        <translation>Install the Vireluna plugin (Settings → VirtualDJ) to see it in VirtualDJ.</translation>
    </message>
    <message id="Actualiza el plugin para escoger qué se ve: tienes la %@ y hace falta la %@. Con la %@ VirtualDJ sigue enseñando todo." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Update the plugin to choose what shows: you have %1$@ and %2$@ is needed. With %3$@ VirtualDJ keeps showing everything.</numerusform>
            <numerusform>Update the plugin to choose what shows: you have %1$@ and %2$@ is needed. With %3$@ VirtualDJ keeps showing everything.</numerusform>
        </translation>
    </message>
    <message id="%lld carpetas de %lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld folders of %lld</numerusform>
            <numerusform>%lld folders of %lld</numerusform>
        </translation>
    </message>
    <message id="VirtualDJ está abierto: cierra y abre la carpeta «Vireluna» de su navegador para ver el cambio. Si no cambia, reinicia VirtualDJ.">
        <source></source>
        <translation>VirtualDJ is open: close and open the “Vireluna” folder of its browser to see the change. If it does not change, restart VirtualDJ.</translation>
    </message>
    <message id="Se aplica la próxima vez que abras VirtualDJ.">
        <source></source>
        <translation>It applies the next time you open VirtualDJ.</translation>
    </message>
    <message id="  %lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform>  %lld</numerusform>
            <numerusform>  %lld</numerusform>
        </translation>
    </message>
    <message id="Todos">
        <source></source>
        <translation>All</translation>
    </message>
    <message id="Ninguno">
        <source></source>
        <translation>None</translation>
    </message>
    <message id="Qué ver en VirtualDJ">
        <source></source>
        <translation>What to see in VirtualDJ</translation>
    </message>
    <message id="Solo lo que prendas aquí sale en la fuente «Vireluna» del navegador de VirtualDJ. Lo demás sigue en esta app.">
        <source></source>
        <translation>Only what you switch on here shows in the “Vireluna” source of VirtualDJ&apos;s browser. Everything else stays in this app.</translation>
    </message>
    <message id="Nada">
        <source></source>
        <translation>Nothing</translation>
    </message>
    <message id="Lo nuevo y mis géneros">
        <source></source>
        <translation>What&apos;s new and my genres</translation>
    </message>
    <message id="Lo que sale por defecto a un DJ nuevo">
        <source></source>
        <translation>What a new DJ sees by default</translation>
    </message>
    <message id="Enseñar géneros">
        <source></source>
        <translation>Show genres</translation>
    </message>
    <message id="Géneros de video">
        <source></source>
        <translation>Video genres</translation>
    </message>
    <message id="Cada tienda que escojas sale como su propia carpeta, con lo más nuevo primero.">
        <source></source>
        <translation>Each store you choose shows as its own folder, newest first.</translation>
    </message>
    <message id="Latino">
        <source></source>
        <translation>Latin</translation>
    </message>
    <message id="Mundial">
        <source></source>
        <translation>World</translation>
    </message>
    <message id="Buscar tienda">
        <source></source>
        <translation>Search store</translation>
    </message>
    <message id="Por tienda">
        <source></source>
        <translation>By store</translation>
    </message>
    <message id="Así se ve en VirtualDJ">
        <source></source>
        <translation>How it looks in VirtualDJ</translation>
    </message>
    <message id="Como siempre (todo)">
        <source></source>
        <translation>As always (everything)</translation>
    </message>
    <message id="Borra lo escogido: el plugin vuelve a enseñar todas las carpetas">
        <source></source>
        <translation>Clears the choice: the plugin shows every folder again</translation>
    </message>
    <message id="Guardar">
        <source></source>
        <translation>Save</translation>
    </message>
    <message id="Nueva playlist">
        <source></source>
        <translation>New playlist</translation>
    </message>
    <message id="Crear">
        <source></source>
        <translation>Create</translation>
    </message>
    <message id="Nueva playlist o enlace">
        <source></source>
        <translation>New playlist or link</translation>
    </message>
    <message id="Escribe el nombre de tu playlist nueva, o pega un enlace de una canción o de una playlist (Spotify, Apple Music, Tidal o videos).">
        <source></source>
        <translation>Type the name of your new playlist, or paste a link to a song or a playlist (Spotify, Apple Music, Tidal or videos).</translation>
    </message>
    <message id="Nombre de la playlist, o pega un enlace">
        <source></source>
        <translation>Playlist name, or paste a link</translation>
    </message>
    <message id="Seguir">
        <source></source>
        <translation>Follow</translation>
    </message>
    <message id="1 pista">
        <source></source>
        <translation>1 track</translation>
    </message>
    <message id="Continuar">
        <source></source>
        <translation>Continue</translation>
    </message>
    <message id="¿Borrar la playlist «%@»?" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Delete the playlist “%@”?</numerusform>
            <numerusform>Delete the playlist “%@”?</numerusform>
        </translation>
    </message>
    <message id="Se quita de esta computadora, de las otras y de la web. Las canciones que ya bajaste se quedan en tu disco.">
        <source></source>
        <translation>It is removed from this computer, from the others and from the web. The songs you already downloaded stay on your disk.</translation>
    </message>
    <message id="¿Quitar «%@» de «Disponible sin internet»?" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Remove “%@” from “Available offline”?</numerusform>
            <numerusform>Remove “%@” from “Available offline”?</numerusform>
        </translation>
    </message>
    <message id="Por defecto se quedan: nunca se borra lo que ya tienes en tu carpeta de música.">
        <source></source>
        <translation>By default they stay: nothing already in your music folder is ever deleted.</translation>
    </message>
    <message id="Dejar los archivos en mi disco">
        <source></source>
        <translation>Keep the files on my disk</translation>
    </message>
    <message id="Mandar a la Papelera lo que bajó esta playlist">
        <source></source>
        <translation>Move what this playlist downloaded to the Trash</translation>
    </message>
    <message id="Renombrar la playlist">
        <source></source>
        <translation>Rename the playlist</translation>
    </message>
    <message id="Bajar solo lo que falta">
        <source></source>
        <translation>Download only what is missing</translation>
    </message>
    <message id="Todo a la cola de VirtualDJ">
        <source></source>
        <translation>All to VirtualDJ&apos;s queue</translation>
    </message>
    <message id="Quitar de «Disponible sin internet»…">
        <source></source>
        <translation>Remove from “Available offline”…</translation>
    </message>
    <message id="Disponible sin internet">
        <source></source>
        <translation>Available offline</translation>
    </message>
    <message id="Renombrar…">
        <source></source>
        <translation>Rename…</translation>
    </message>
    <message id="Duplicar">
        <source></source>
        <translation>Duplicate</translation>
    </message>
    <message id="Exportar .m3u…">
        <source></source>
        <translation>Export .m3u…</translation>
    </message>
    <message id="Poner en las Playlists de VirtualDJ">
        <source></source>
        <translation>Put in VirtualDJ&apos;s Playlists</translation>
    </message>
    <message id="Borrar playlist…">
        <source></source>
        <translation>Delete playlist…</translation>
    </message>
    <message id="Quitar de «Disponible sin internet» (los archivos se quedan)">
        <source></source>
        <translation>Remove from “Available offline” (the files stay)</translation>
    </message>
    <message id="Añadir a playlist">
        <source></source>
        <translation>Add to playlist</translation>
    </message>
    <message id="Nueva playlist…">
        <source></source>
        <translation>New playlist…</translation>
    </message>
    <message id="Más: pre-escuchar, añadir a playlist, bajar…">
        <source></source>
        <translation>More: pre-listen, add to playlist, download…</translation>
    </message>
    <message id="en disco">
        <source></source>
        <translation>on disk</translation>
    </message>
    <message id="sin bajar">
        <source></source>
        <translation>not downloaded</translation>
    </message>
    <message id="disco desconectado">
        <source></source>
        <translation>disk not connected</translation>
    </message>
    <message id="no está en esta computadora">
        <source></source>
        <translation>not on this computer</translation>
    </message>
    <message id="Bajar esta">
        <source></source>
        <translation>Download this one</translation>
    </message>
    <message id="Es un archivo de la VirtualDJ de otra computadora">
        <source></source>
        <translation>It is a file of another computer&apos;s VirtualDJ</translation>
    </message>
    <message id="Cargar en el deck libre">
        <source></source>
        <translation>Load on the free deck</translation>
    </message>
    <message id="Todavía está vacía">
        <source></source>
        <translation>It is still empty</translation>
    </message>
    <message id="Clic derecho o «…» en cualquier canción → «Añadir a playlist», o arrástrala aquí o a la playlist en la barra lateral. Añadir no baja nada.">
        <source></source>
        <translation>Right-click or “…” on any song → “Add to playlist”, or drag it here or onto the playlist in the sidebar. Adding a song doesn&apos;t download it.</translation>
    </message>
    <message id="Tocar">
        <source></source>
        <translation>Play</translation>
    </message>
    <message id="Baja todo lo que falta y lo mantiene bajado: lo nuevo que añadas se baja solo. Sin internet, la playlist sigue funcionando.">
        <source></source>
        <translation>Downloads everything missing and keeps it downloaded: whatever you add downloads by itself. Without internet, the playlist keeps working.</translation>
    </message>
    <message id="Renombrar, duplicar, exportar, borrar…">
        <source></source>
        <translation>Rename, duplicate, export, delete…</translation>
    </message>
    <message id="Esta playlist ya no existe.">
        <source></source>
        <translation>This playlist no longer exists.</translation>
    </message>
    <message id="MI PLAYLIST">
        <source></source>
        <translation>MY PLAYLIST</translation>
    </message>
    <message id="CURADA POR %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>CURATED BY %@</numerusform>
            <numerusform>CURATED BY %@</numerusform>
        </translation>
    </message>
    <message id="un DJ">
        <source></source>
        <translation>a DJ</translation>
    </message>
    <message id="IMPORTADA DE %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>IMPORTED FROM %@</numerusform>
            <numerusform>IMPORTED FROM %@</numerusform>
        </translation>
    </message>
    <message id="Disponible sin internet: faltan %lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Available offline: %lld missing</numerusform>
            <numerusform>Available offline: %lld missing</numerusform>
        </translation>
    </message>
    <message id="Disponible sin internet ✓">
        <source></source>
        <translation>Available offline ✓</translation>
    </message>
    <message id="al día desde el %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>up to date since %@</numerusform>
            <numerusform>up to date since %@</numerusform>
        </translation>
    </message>
    <message id="cambios por subir a tu cuenta · última sincronización %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>changes to upload to your account · last sync %@</numerusform>
            <numerusform>changes to upload to your account · last sync %@</numerusform>
        </translation>
    </message>
    <message id="guardada en tu cuenta · última sincronización %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>saved in your account · last sync %@</numerusform>
            <numerusform>saved in your account · last sync %@</numerusform>
        </translation>
    </message>
    <message id="cambios por subir a tu cuenta">
        <source></source>
        <translation>changes to upload to your account</translation>
    </message>
    <message id="lo del Pool también en VirtualDJ → Vireluna → 📁">
        <source></source>
        <translation>the Pool&apos;s tracks also in VirtualDJ → Vireluna → 📁</translation>
    </message>
    <message id="Bajando %lld de %lld…" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Downloading %lld of %lld…</numerusform>
            <numerusform>Downloading %lld of %lld…</numerusform>
        </translation>
    </message>
    <message id="Sin internet y sin nada bajado de esta playlist.">
        <source></source>
        <translation>No internet and nothing of this playlist downloaded.</translation>
    </message>
    <message id="%lld canciones" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld song</numerusform>
            <numerusform>%lld songs</numerusform>
        </translation>
    </message>
    <message id="%lld en disco" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld on disk</numerusform>
            <numerusform>%lld on disk</numerusform>
        </translation>
    </message>
    <message id="%lld sin bajar" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld not downloaded</numerusform>
            <numerusform>%lld not downloaded</numerusform>
        </translation>
    </message>
    <message id="ocupa %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>takes %@</numerusform>
            <numerusform>takes %@</numerusform>
        </translation>
    </message>
    <message id="Bajar solo lo que falta (%lld)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Download only what is missing (%lld)</numerusform>
            <numerusform>Download only what is missing (%lld)</numerusform>
        </translation>
    </message>
    <message id="Baja las %lld canciones que todavía no están en tu disco." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Downloads the %lld song not on your disk yet.</numerusform>
            <numerusform>Downloads the %lld songs not on your disk yet.</numerusform>
        </translation>
    </message>
    <message id="Todo bajado">
        <source></source>
        <translation>All downloaded</translation>
    </message>
    <message id="Todo lo de esta playlist ya está en tu disco.">
        <source></source>
        <translation>Everything in this playlist is already on your disk.</translation>
    </message>
    <message id="Cargando los géneros…">
        <source></source>
        <translation>Loading the genres…</translation>
    </message>
    <message id="No pude traer los géneros. Revisa el internet.">
        <source></source>
        <translation>I could not get the genres. Check the internet.</translation>
    </message>
    <message id="Con «Todos», los géneros que entren al pool también salen.">
        <source></source>
        <translation>With “All”, genres that join the pool show too.</translation>
    </message>
    <message id="Cargando las tiendas…">
        <source></source>
        <translation>Loading the stores…</translation>
    </message>
    <message id="Escoge qué ver en la app Vireluna (Ajustes → VirtualDJ)">
        <source></source>
        <translation>Choose what to see in the Vireluna app (Settings → VirtualDJ)</translation>
    </message>
    <message id="%@ de %@ pistas" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ of %@ tracks</numerusform>
            <numerusform>%@ of %@ tracks</numerusform>
        </translation>
    </message>
    <message id="%@ pistas" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ tracks</numerusform>
            <numerusform>%@ tracks</numerusform>
        </translation>
    </message>
    <message id="(se ven las primeras %@: busca para afinar)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>(showing the first %@: search to narrow down)</numerusform>
            <numerusform>(showing the first %@: search to narrow down)</numerusform>
        </translation>
    </message>
    <message id="%@ en discos desconectados" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ on disconnected drives</numerusform>
            <numerusform>%@ on disconnected drives</numerusform>
        </translation>
    </message>
    <message id="doble clic para tocar · arrastra al deck · sin internet">
        <source></source>
        <translation>double-click to play · drag to a deck · no internet needed</translation>
    </message>
    <message id="Nada con “%@” en tu VirtualDJ." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Nothing with “%@” in your VirtualDJ.</numerusform>
            <numerusform>Nothing with “%@” in your VirtualDJ.</numerusform>
        </translation>
    </message>
    <message id="Leyendo tu biblioteca…">
        <source></source>
        <translation>Reading your library…</translation>
    </message>
    <message id="Busca en tu VirtualDJ: artista, canción, género…">
        <source></source>
        <translation>Search your VirtualDJ: artist, song, genre…</translation>
    </message>
    <message id="BPM">
        <source></source>
        <translation>BPM</translation>
    </message>
    <message id="Recién añadidas">
        <source></source>
        <translation>Recently added</translation>
    </message>
    <message id="Volver a leer">
        <source></source>
        <translation>Read again</translation>
    </message>
    <message id="Lee otra vez tus bases de VirtualDJ y revisa qué archivos siguen en su sitio">
        <source></source>
        <translation>Reads your VirtualDJ databases again and checks which files are still in place</translation>
    </message>
    <message id="No encontré tu biblioteca de VirtualDJ">
        <source></source>
        <translation>I did not find your VirtualDJ library</translation>
    </message>
    <message id="La busco en Documentos/VirtualDJ y en la carpeta VirtualDJ de cada disco conectado. Si la tienes en otro sitio, escógela.">
        <source></source>
        <translation>I look for it in Documents/VirtualDJ and in the VirtualDJ folder of each connected drive. If you keep it somewhere else, choose it.</translation>
    </message>
    <message id="Escoger la carpeta de VirtualDJ…">
        <source></source>
        <translation>Choose the VirtualDJ folder…</translation>
    </message>
    <message id="Solo se lee: nunca se cambia nada en tu VirtualDJ ni se sube a internet.">
        <source></source>
        <translation>It is only read: nothing in your VirtualDJ is ever changed or uploaded.</translation>
    </message>
    <message id="Ese deck está sonando: no se carga encima.">
        <source></source>
        <translation>That deck is playing: nothing is loaded over it.</translation>
    </message>
    <message id="Deck %@ está sonando. ¿Cargar igual?" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Deck %@ is playing. Load anyway?</numerusform>
            <numerusform>Deck %@ is playing. Load anyway?</numerusform>
        </translation>
    </message>
    <message id="Lo que suena en ese deck se corta.">
        <source></source>
        <translation>What is playing on that deck stops.</translation>
    </message>
    <message id="No cargar">
        <source></source>
        <translation>Don&apos;t load</translation>
    </message>
    <message id="Suelta aquí un tema para cargarlo en el Deck %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Drop a track here to load it on Deck %@</numerusform>
            <numerusform>Drop a track here to load it on Deck %@</numerusform>
        </translation>
    </message>
    <message id="⬇︎ %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>⬇︎ %@</numerusform>
            <numerusform>⬇︎ %@</numerusform>
        </translation>
    </message>
    <message id="⇣ %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>⇣ %@</numerusform>
            <numerusform>⇣ %@</numerusform>
        </translation>
    </message>
    <message id="Arrastra una">
        <source></source>
        <translation>Drag a</translation>
    </message>
    <message id="canción aquí">
        <source></source>
        <translation>song here</translation>
    </message>
    <message id="Lo más escuchado de la música latina esta semana">
        <source></source>
        <translation>The most played Latin music this week</translation>
    </message>
    <message id="NÚMERO 1 · TOP LATINO">
        <source></source>
        <translation>NUMBER 1 · LATIN TOP</translation>
    </message>
    <message id="Lo Hot de Vireluna">
        <source></source>
        <translation>Hot on Vireluna</translation>
    </message>
    <message id="Cargando lo Hot…">
        <source></source>
        <translation>Loading what&apos;s hot…</translation>
    </message>
    <message id="Buscando…">
        <source></source>
        <translation>Searching…</translation>
    </message>
    <message id="Ver como playlist · Aleatorio y arrastrar ›">
        <source></source>
        <translation>See as a playlist · Shuffle and drag ›</translation>
    </message>
    <message id="Ver menos">
        <source></source>
        <translation>Show less</translation>
    </message>
    <message id="Ver los %lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform>See all %lld</numerusform>
            <numerusform>See all %lld</numerusform>
        </translation>
    </message>
    <message id="Todas las tiendas ›">
        <source></source>
        <translation>All stores ›</translation>
    </message>
    <message id="suena de la Fonarium">
        <source></source>
        <translation>plays from the Fonarium</translation>
    </message>
    <message id="lo que entró al pool de Vireluna esta semana">
        <source></source>
        <translation>what came into Vireluna&apos;s pool this week</translation>
    </message>
    <message id="Playlists de Vireluna">
        <source></source>
        <translation>Vireluna playlists</translation>
    </message>
    <message id="un solo estilo cada una · entra o dale play">
        <source></source>
        <translation>one style each · open one or hit play</translation>
    </message>
    <message id="Playlists de Apple Music">
        <source></source>
        <translation>Apple Music playlists</translation>
    </message>
    <message id="copias de las de Apple Music · al día %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>copies of Apple Music&apos;s · as of %@</numerusform>
            <numerusform>copies of Apple Music&apos;s · as of %@</numerusform>
        </translation>
    </message>
    <message id="Playlists de Spotify">
        <source></source>
        <translation>Spotify playlists</translation>
    </message>
    <message id="copias de las de Spotify · al día %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>copies of Spotify&apos;s · as of %@</numerusform>
            <numerusform>copies of Spotify&apos;s · as of %@</numerusform>
        </translation>
    </message>
    <message id="Más playlists">
        <source></source>
        <translation>More playlists</translation>
    </message>
    <message id="Tiendas con música nueva">
        <source></source>
        <translation>Stores with new music</translation>
    </message>
    <message id="lo que entró este mes">
        <source></source>
        <translation>what came in this month</translation>
    </message>
    <message id="Buscándolo en la Fonarium…">
        <source></source>
        <translation>Looking for it in the Fonarium…</translation>
    </message>
    <message id="%lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld</numerusform>
            <numerusform>%lld</numerusform>
        </translation>
    </message>
    <message id="Aleatorio">
        <source></source>
        <translation>Shuffle</translation>
    </message>
    <message id="Bajar todo">
        <source></source>
        <translation>Download all</translation>
    </message>
    <message id="Baja el original de cada tema a una carpeta con el nombre de la playlist">
        <source></source>
        <translation>Downloads each song&apos;s original into a folder named after the playlist</translation>
    </message>
    <message id="PLAYLIST DE VIRELUNA">
        <source></source>
        <translation>VIRELUNA PLAYLIST</translation>
    </message>
    <message id="LO NUEVO">
        <source></source>
        <translation>NEW</translation>
    </message>
    <message id="%lld temas · suena la Fonarium · abre cada tema (›) para sus versiones del Pool y el video" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld track · plays from the Fonarium · open it (›) for its Pool versions and the video</numerusform>
            <numerusform>%lld tracks · plays from the Fonarium · open each track (›) for its Pool versions and the video</numerusform>
        </translation>
    </message>
    <message id="Quitar de favoritos">
        <source></source>
        <translation>Remove from favourites</translation>
    </message>
    <message id="Mis favoritos">
        <source></source>
        <translation>My favourites</translation>
    </message>
    <message id="tus carpetas de Explorar · la ★ las pone y las quita">
        <source></source>
        <translation>your Explore folders · the ★ adds and removes them</translation>
    </message>
    <message id="%@ temas" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ tracks</numerusform>
            <numerusform>%@ tracks</numerusform>
        </translation>
    </message>
    <message id="%lld nuevos" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld new</numerusform>
            <numerusform>%lld new</numerusform>
        </translation>
    </message>
    <message id="Lo más Hot en Vireluna">
        <source></source>
        <translation>Hottest on Vireluna</translation>
    </message>
    <message id="lo que más están bajando los DJs">
        <source></source>
        <translation>what DJs are downloading most</translation>
    </message>
    <message id="No hay otras versiones de este tema.">
        <source></source>
        <translation>There are no other versions of this song.</translation>
    </message>
    <message id="Buscando versiones…">
        <source></source>
        <translation>Looking for versions…</translation>
    </message>
    <message id="Energía %lld de 10" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Energy %lld of 10</numerusform>
            <numerusform>Energy %lld of 10</numerusform>
        </translation>
    </message>
    <message id="Todavía sin medir">
        <source></source>
        <translation>Not measured yet</translation>
    </message>
    <message id="La energía de cada tema, en orden. El color de cada tramo dice cómo pega esa mezcla.">
        <source></source>
        <translation>The energy of each track, in order. The colour of each stretch tells how well that mix works.</translation>
    </message>
    <message id="Curva de energía">
        <source></source>
        <translation>Energy curve</translation>
    </message>
    <message id="con cuidado">
        <source></source>
        <translation>with care</translation>
    </message>
    <message id="choca">
        <source></source>
        <translation>clashes</translation>
    </message>
    <message id="La energía de cada tema, del 1 (izquierda) al 10 (derecha)">
        <source></source>
        <translation>The energy of each track, from 1 (left) to 10 (right)</translation>
    </message>
    <message id="Nombre del set">
        <source></source>
        <translation>Set name</translation>
    </message>
    <message id="Nuevo set">
        <source></source>
        <translation>New set</translation>
    </message>
    <message id="¿Borrar el set «%@»?" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Delete the set “%@”?</numerusform>
            <numerusform>Delete the set “%@”?</numerusform>
        </translation>
    </message>
    <message id="Se borra de Sigmix. Tu música y la lista que mandaste a VirtualDJ no se tocan.">
        <source></source>
        <translation>It is deleted from Sigmix. Your music and the list you sent to VirtualDJ are not touched.</translation>
    </message>
    <message id="no está en el disco">
        <source></source>
        <translation>not on the disk</translation>
    </message>
    <message id="Escuchar">
        <source></source>
        <translation>Listen</translation>
    </message>
    <message id="Mover arriba">
        <source></source>
        <translation>Move up</translation>
    </message>
    <message id="Mover abajo">
        <source></source>
        <translation>Move down</translation>
    </message>
    <message id="Quitar del set">
        <source></source>
        <translation>Remove from the set</translation>
    </message>
    <message id="energía %lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform>energy %lld</numerusform>
            <numerusform>energy %lld</numerusform>
        </translation>
    </message>
    <message id="Clic para escuchar · doble clic o + para añadirlo al set">
        <source></source>
        <translation>Click to listen · double-click or + to add it to the set</translation>
    </message>
    <message id="Añadir al set">
        <source></source>
        <translation>Add to the set</translation>
    </message>
    <message id="Mezclable">
        <source></source>
        <translation>Mixable</translation>
    </message>
    <message id="▼ Bajar">
        <source></source>
        <translation>▼ Lower</translation>
    </message>
    <message id="= Mantener">
        <source></source>
        <translation>= Keep</translation>
    </message>
    <message id="▲ Subir">
        <source></source>
        <translation>▲ Raise</translation>
    </message>
    <message id="Lo que baja la pista un punto">
        <source></source>
        <translation>What lowers the floor one point</translation>
    </message>
    <message id="Lo que mantiene la energía">
        <source></source>
        <translation>What keeps the energy</translation>
    </message>
    <message id="Lo que sube la pista un punto">
        <source></source>
        <translation>What lifts the floor one point</translation>
    </message>
    <message id="Busca en tu música…">
        <source></source>
        <translation>Search your music…</translation>
    </message>
    <message id="Tu música. Escoge con qué tema empieza el set.">
        <source></source>
        <translation>Your music. Choose the track the set starts with.</translation>
    </message>
    <message id="Tu música, lo que mejor encaja después de «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Your music, what fits best after “%@”.</numerusform>
            <numerusform>Your music, what fits best after “%@”.</numerusform>
        </translation>
    </message>
    <message id="Lo que mejor encaja entre «%@» y «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>What fits best between “%@” and “%@”.</numerusform>
            <numerusform>What fits best between “%@” and “%@”.</numerusform>
        </translation>
    </message>
    <message id="Nada con «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Nothing with “%@”.</numerusform>
            <numerusform>Nothing with “%@”.</numerusform>
        </translation>
    </message>
    <message id="Nada en tu biblioteca con un BPM cercano. Usa el buscador.">
        <source></source>
        <translation>Nothing in your library with a close BPM. Use the search.</translation>
    </message>
    <message id="Este set ya no está.">
        <source></source>
        <translation>This set is gone.</translation>
    </message>
    <message id="Mandar a VirtualDJ">
        <source></source>
        <translation>Send to VirtualDJ</translation>
    </message>
    <message id="Escribe este set como una lista de VirtualDJ, en el mismo orden">
        <source></source>
        <translation>Writes this set as a VirtualDJ list, in the same order</translation>
    </message>
    <message id="Tu set está vacío">
        <source></source>
        <translation>Your set is empty</translation>
    </message>
    <message id="Escoge el primer tema a la derecha, o arrástralo desde la Biblioteca. Después Sigmix te dice qué pega con cada uno.">
        <source></source>
        <translation>Choose the first track on the right, or drag it from the Library. Then Sigmix tells you what goes with each one.</translation>
    </message>
    <message id="1 tema">
        <source></source>
        <translation>1 track</translation>
    </message>
    <message id="%lld temas" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld track</numerusform>
            <numerusform>%lld tracks</numerusform>
        </translation>
    </message>
    <message id="%lld min" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld min</numerusform>
            <numerusform>%lld min</numerusform>
        </translation>
    </message>
    <message id="energía de %lld a %lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform>energy %lld to %lld</numerusform>
            <numerusform>energy %lld to %lld</numerusform>
        </translation>
    </message>
    <message id="Renombrar el set">
        <source></source>
        <translation>Rename the set</translation>
    </message>
    <message id="Borrar…">
        <source></source>
        <translation>Delete…</translation>
    </message>
    <message id="Compatibles">
        <source></source>
        <translation>Compatible</translation>
    </message>
    <message id="Favoritos">
        <source></source>
        <translation>Favourites</translation>
    </message>
    <message id="Playlists">
        <source></source>
        <translation>Playlists</translation>
    </message>
    <message id="Hot">
        <source></source>
        <translation>Hot</translation>
    </message>
    <message id="Nuevos">
        <source></source>
        <translation>New</translation>
    </message>
    <message id="Vireluna">
        <source></source>
        <translation>Vireluna</translation>
    </message>
    <message id="Top 50">
        <source></source>
        <translation>Top 50</translation>
    </message>
    <message id="Playlists que sigo">
        <source></source>
        <translation>Playlists I follow</translation>
    </message>
    <message id="Usa la barra de búsqueda para buscar">
        <source></source>
        <translation>Use the search bar to search</translation>
    </message>
    <message id="Nada con «%@» aquí." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Nothing with “%@” here.</numerusform>
            <numerusform>Nothing with “%@” here.</numerusform>
        </translation>
    </message>
    <message id="Abre una carpeta o usa la barra de búsqueda">
        <source></source>
        <translation>Open a folder or use the search bar</translation>
    </message>
    <message id="Abre «Mi VirtualDJ» en la app completa una vez para leer tu biblioteca.">
        <source></source>
        <translation>Open “My VirtualDJ” in the full app once to read your library.</translation>
    </message>
    <message id="Nada aquí.">
        <source></source>
        <translation>Nothing here.</translation>
    </message>
    <message id="Top 50 Latino">
        <source></source>
        <translation>Latin Top 50</translation>
    </message>
    <message id="Abre una de tus playlists o usa la barra de búsqueda">
        <source></source>
        <translation>Open one of your playlists or use the search bar</translation>
    </message>
    <message id="Vacía: añade con clic derecho → «Añadir a playlist» o arrastrando aquí">
        <source></source>
        <translation>Empty: add with right-click → “Add to playlist” or by dragging here</translation>
    </message>
    <message id="Nada en Me gusta todavía: dale ♡ a una canción (o L).">
        <source></source>
        <translation>Nothing in Likes yet: give a song a ♡ (or L).</translation>
    </message>
    <message id="No se pudo abrir la playlist">
        <source></source>
        <translation>Could not open the playlist</translation>
    </message>
    <message id="Nada de esta playlist está en Vireluna.">
        <source></source>
        <translation>Nothing from this playlist is on Vireluna.</translation>
    </message>
    <message id="Escribe qué quieren cantar (no hace falta poner «karaoke»)">
        <source></source>
        <translation>Type what they want to sing (no need to add “karaoke”)</translation>
    </message>
    <message id="Abre una de sus playlists con el +">
        <source></source>
        <translation>Open one of their playlists with the +</translation>
    </message>
    <message id="Pon a sonar un tema en VirtualDJ y aquí salen los de tu biblioteca que pegan con él: la misma key o una vecina, y un BPM parecido.">
        <source></source>
        <translation>Play a song in VirtualDJ and the ones in your library that go with it show here: the same key or a neighbouring one, and a similar BPM.</translation>
    </message>
    <message id="VirtualDJ todavía no sabe la key o el BPM de «%@». Analízalo en VirtualDJ y vuelve aquí." numerus="yes">
        <source></source>
        <translation>
            <numerusform>VirtualDJ does not know the key or the BPM of “%@” yet. Analyse it in VirtualDJ and come back here.</numerusform>
            <numerusform>VirtualDJ does not know the key or the BPM of “%@” yet. Analyse it in VirtualDJ and come back here.</numerusform>
        </translation>
    </message>
    <message id="Nada en tu VirtualDJ pega con «%@» (%@ · %@ BPM)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Nothing in your VirtualDJ goes with “%@” (%@ · %@ BPM).</numerusform>
            <numerusform>Nothing in your VirtualDJ goes with “%@” (%@ · %@ BPM).</numerusform>
        </translation>
    </message>
    <message id="Buscando en la Cinarium…">
        <source></source>
        <translation>Searching the Cinarium…</translation>
    </message>
    <message id="Buscando en la Fonarium y la Cinarium…">
        <source></source>
        <translation>Searching the Fonarium and the Cinarium…</translation>
    </message>
    <message id="Esconder las versiones">
        <source></source>
        <translation>Hide the versions</translation>
    </message>
    <message id="Ver sus versiones, la Fonarium y la Cinarium">
        <source></source>
        <translation>See its versions, the Fonarium and the Cinarium</translation>
    </message>
    <message id="Tocar esta versión">
        <source></source>
        <translation>Play this version</translation>
    </message>
    <message id="%lld versiones más" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld more versions</numerusform>
            <numerusform>%lld more versions</numerusform>
        </translation>
    </message>
    <message id="Todo el pool por género, tienda, fecha o idioma. Lo nuevo del último mes sale marcado.">
        <source></source>
        <translation>The whole pool by genre, store, date or language. What is new in the last month is marked.</translation>
    </message>
    <message id="Nada por aquí todavía.">
        <source></source>
        <translation>Nothing here yet.</translation>
    </message>
    <message id="Cargar más">
        <source></source>
        <translation>Load more</translation>
    </message>
    <message id="Guárdala: sale al principio de tu Inicio">
        <source></source>
        <translation>Save it: it shows at the top of your Home</translation>
    </message>
    <message id="Solo lo bajado">
        <source></source>
        <translation>Downloaded only</translation>
    </message>
    <message id="Solo lo que ya tienes en tu disco (sirve sin internet)">
        <source></source>
        <translation>Only what is already on your disk (works without internet)</translation>
    </message>
    <message id="Solo Clean">
        <source></source>
        <translation>Clean only</translation>
    </message>
    <message id="Solo las canciones con versión Clean, y dentro solo sus variaciones Clean">
        <source></source>
        <translation>Only songs with a Clean version, and within them only their Clean variations</translation>
    </message>
    <message id="Lo nuevo primero">
        <source></source>
        <translation>Newest first</translation>
    </message>
    <message id="A-Z">
        <source></source>
        <translation>A-Z</translation>
    </message>
    <message id="Por BPM">
        <source></source>
        <translation>By BPM</translation>
    </message>
    <message id="En favoritos">
        <source></source>
        <translation>In favourites</translation>
    </message>
    <message id="Favorito">
        <source></source>
        <translation>Favourite</translation>
    </message>
    <message id="Subgéneros">
        <source></source>
        <translation>Subgenres</translation>
    </message>
    <message id="No hay %@ aquí todavía." numerus="yes">
        <source></source>
        <translation>
            <numerusform>No %@ here yet.</numerusform>
            <numerusform>No %@ here yet.</numerusform>
        </translation>
    </message>
    <message id="Videos del pool · en la flechita, sus versiones y el de la Cinarium">
        <source></source>
        <translation>Pool videos · in the little arrow, their versions and the Cinarium one</translation>
    </message>
    <message id="Una fila por canción: la Clean primero · en la flechita, sus versiones, la Fonarium y la Cinarium">
        <source></source>
        <translation>One row per song: the Clean one first · in the little arrow, its versions, the Fonarium and the Cinarium</translation>
    </message>
    <message id="No tienes nada bajado de aquí.">
        <source></source>
        <translation>You have nothing downloaded from here.</translation>
    </message>
    <message id="No hay videos aquí todavía.">
        <source></source>
        <translation>No videos here yet.</translation>
    </message>
    <message id="Cargando…">
        <source></source>
        <translation>Loading…</translation>
    </message>
    <message id="Cargar">
        <source></source>
        <translation>Load</translation>
    </message>
    <message id="Mix now">
        <source></source>
        <translation>Mix now</translation>
    </message>
    <message id="✓ lista">
        <source></source>
        <translation>✓ ready</translation>
    </message>
    <message id="Quitar">
        <source></source>
        <translation>Remove</translation>
    </message>
    <message id="Parar la pre-escucha">
        <source></source>
        <translation>Stop pre-listening</translation>
    </message>
    <message id="🎧 Pre-escuchar">
        <source></source>
        <translation>🎧 Pre-listen</translation>
    </message>
    <message id="Añadir al automix de VirtualDJ">
        <source></source>
        <translation>Add to VirtualDJ’s automix</translation>
    </message>
    <message id="Quitar de la cola">
        <source></source>
        <translation>Remove from the queue</translation>
    </message>
    <message id="Deck %lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Deck %lld</numerusform>
            <numerusform>Deck %lld</numerusform>
        </translation>
    </message>
    <message id="Ya suena">
        <source></source>
        <translation>Already playing</translation>
    </message>
    <message id="▶︎ Play">
        <source></source>
        <translation>▶︎ Play</translation>
    </message>
    <message id="Sync">
        <source></source>
        <translation>Sync</translation>
    </message>
    <message id="Mezclar sola">
        <source></source>
        <translation>Mix by itself</translation>
    </message>
    <message id="Cuando al deck que suena le queden %lld s, hace Mix now con la siguiente de la cola" numerus="yes">
        <source></source>
        <translation>
            <numerusform>When the playing deck has %lld s left, does a Mix now with the next one in the queue</numerusform>
            <numerusform>When the playing deck has %lld s left, does a Mix now with the next one in the queue</numerusform>
        </translation>
    </message>
    <message id="Próximo en cantar: {nombre}, con {cancion}">
        <source></source>
        <translation>Next to sing: {nombre}, with {cancion}</translation>
    </message>
    <message id="Ajustes">
        <source></source>
        <translation>Settings</translation>
    </message>
    <message id="Cuenta">
        <source></source>
        <translation>Account</translation>
    </message>
    <message id="Descargas">
        <source></source>
        <translation>Downloads</translation>
    </message>
    <message id="Sonido">
        <source></source>
        <translation>Sound</translation>
    </message>
    <message id="VirtualDJ">
        <source></source>
        <translation>VirtualDJ</translation>
    </message>
    <message id="Pantalla y peticiones">
        <source></source>
        <translation>Screen and requests</translation>
    </message>
    <message id="Idioma de la app">
        <source></source>
        <translation>App language</translation>
    </message>
    <message id="Toda la app cambia al momento. Lo que viene de Vireluna (anuncios, géneros, nombres de playlists) sale como está.">
        <source></source>
        <translation>The whole app changes at once. What comes from Vireluna (announcements, genres, playlist names) shows as it is.</translation>
    </message>
    <message id="Tu cuenta">
        <source></source>
        <translation>Your account</translation>
    </message>
    <message id="Administrar mi plan">
        <source></source>
        <translation>Manage my plan</translation>
    </message>
    <message id="Mi plan, pagos y recibos">
        <source></source>
        <translation>My plan, payments and receipts</translation>
    </message>
    <message id="Salir">
        <source></source>
        <translation>Sign out</translation>
    </message>
    <message id="Tus playlists y tus Me gusta se quedan guardados en tu cuenta.">
        <source></source>
        <translation>Your playlists and your likes stay saved in your account.</translation>
    </message>
    <message id="Dónde se guardan">
        <source></source>
        <translation>Where they are saved</translation>
    </message>
    <message id="Cambiar…">
        <source></source>
        <translation>Change…</translation>
    </message>
    <message id="Carpeta">
        <source></source>
        <translation>Folder</translation>
    </message>
    <message id="Separar por género">
        <source></source>
        <translation>Separate by genre</translation>
    </message>
    <message id="Separar Pool, Fonarium, Cinarium y Karaoke">
        <source></source>
        <translation>Separate Pool, Fonarium, Cinarium and Karaoke</translation>
    </message>
    <message id="Como antes">
        <source></source>
        <translation>As before</translation>
    </message>
    <message id="Karaokes">
        <source></source>
        <translation>Karaokes</translation>
    </message>
    <message id="Dentro de la carpeta (Karaoke)">
        <source></source>
        <translation>Inside the folder (Karaoke)</translation>
    </message>
    <message id="Ver Mis descargas">
        <source></source>
        <translation>See My downloads</translation>
    </message>
    <message id="Ocupa">
        <source></source>
        <translation>Takes up</translation>
    </message>
    <message id="%@ · %lld temas" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ · %lld track</numerusform>
            <numerusform>%@ · %lld tracks</numerusform>
        </translation>
    </message>
    <message id="Cómo quedan las carpetas">
        <source></source>
        <translation>How the folders look</translation>
    </message>
    <message id="Cada tema se guarda con su nombre original: Pool/Audio o Pool/Video/%1$@, Fonarium/%1$@, Cinarium/%1$@ y Karaoke/. El género de la Fonarium y la Cinarium sale del artista; si no se sabe, «Otros». Lo ya bajado no se mueve." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Every track is saved under its original name: Pool/Audio or Pool/Video/%1$@, Fonarium/%1$@, Cinarium/%1$@ and Karaoke/. The genre of Fonarium and Cinarium comes from the artist; when it is not known, “Otros”. What is already downloaded does not move.</numerusform>
            <numerusform>Every track is saved under its original name: Pool/Audio or Pool/Video/%1$@, Fonarium/%1$@, Cinarium/%1$@ and Karaoke/. The genre of Fonarium and Cinarium comes from the artist; when it is not known, “Otros”. What is already downloaded does not move.</numerusform>
        </translation>
    </message>
    <message id="género">
        <source></source>
        <translation>genre</translation>
    </message>
    <message id="Calidad de los videos">
        <source></source>
        <translation>Video quality</translation>
    </message>
    <message id="HD 720p">
        <source></source>
        <translation>HD 720p</translation>
    </message>
    <message id="La mejor (hasta 1080p)">
        <source></source>
        <translation>The best (up to 1080p)</translation>
    </message>
    <message id="Al bajar de la Cinarium y el karaoke">
        <source></source>
        <translation>When downloading from Cinarium and karaoke</translation>
    </message>
    <message id="La mejor pesa unas 2 o 3 veces más y tarda más en bajar. Lo ya bajado no cambia; el Pool se baja siempre como está.">
        <source></source>
        <translation>The best weighs about 2 or 3 times more and takes longer to download. What is already downloaded does not change; the Pool always downloads as it is.</translation>
    </message>
    <message id="Espacio para escuchar sin bajar">
        <source></source>
        <translation>Space for listening without downloading</translation>
    </message>
    <message id="Vaciar">
        <source></source>
        <translation>Empty</translation>
    </message>
    <message id="%@ · %lld canciones" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ · %lld song</numerusform>
            <numerusform>%@ · %lld songs</numerusform>
        </translation>
    </message>
    <message id="%lld GB" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld GB</numerusform>
            <numerusform>%lld GB</numerusform>
        </translation>
    </message>
    <message id="Máximo">
        <source></source>
        <translation>Maximum</translation>
    </message>
    <message id="Lo que escuchas sin bajar se guarda aquí un rato; lo que no uses en %lld días se borra solo." numerus="yes">
        <source></source>
        <translation>
            <numerusform>What you listen to without downloading stays here for a while; what you do not use in %lld day is deleted by itself.</numerusform>
            <numerusform>What you listen to without downloading stays here for a while; what you do not use in %lld days is deleted by itself.</numerusform>
        </translation>
    </message>
    <message id="¿Qué es esto?">
        <source></source>
        <translation>What is this?</translation>
    </message>
    <message id="Escuchar (▶, doble clic, 🎧) no baja nada a tu carpeta: suena por streaming o desde este espacio, que también guarda lo que se prepara solo (peticiones, karaoke y la Cola para VirtualDJ). Pasa a tu carpeta (con ✓ y en Mis descargas) cuando la cargas en un deck, la bajas con ↓ o «Bajar esta», o con «Disponible sin internet».">
        <source></source>
        <translation>Listening (▶, double click, 🎧) downloads nothing to your folder: it streams or plays from this space, which also keeps what is prepared by itself (requests, karaoke and the VirtualDJ Queue). It goes to your folder (with ✓ and in My downloads) when you load it on a deck, download it with ↓ or “Download this one”, or with “Available offline”.</translation>
    </message>
    <message id="Apagado">
        <source></source>
        <translation>Off</translation>
    </message>
    <message id="%lld s" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld s</numerusform>
            <numerusform>%lld s</numerusform>
        </translation>
    </message>
    <message id="Cola · %lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Queue · %lld</numerusform>
            <numerusform>Queue · %lld</numerusform>
        </translation>
    </message>
    <message id="Cola vacía · añade con «+ Cola»">
        <source></source>
        <translation>Queue empty · add with “+ Queue”</translation>
    </message>
    <message id="Carga la siguiente en el deck libre y VirtualDJ hace la transición (%@)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Loads the next one on the free deck and VirtualDJ does the transition (%@)</numerusform>
            <numerusform>Loads the next one on the free deck and VirtualDJ does the transition (%@)</numerusform>
        </translation>
    </message>
    <message id="Bajando «%@»…" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Downloading “%@”…</numerusform>
            <numerusform>Downloading “%@”…</numerusform>
        </translation>
    </message>
    <message id="Mezclando…">
        <source></source>
        <translation>Mixing…</translation>
    </message>
    <message id="Mix now: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Mix now: %@</numerusform>
            <numerusform>Mix now: %@</numerusform>
        </translation>
    </message>
    <message id="Con el plugin 1.2.7 se ven los decks y funcionan Play, SYNC y soltar en el plato; el resto de los controles llega con el 1.2.8.">
        <source></source>
        <translation>With plugin 1.2.7 the decks show and Play, SYNC and dropping on the platter work; the other controls come with 1.2.8.</translation>
    </message>
    <message id="Deck %@ está sonando. ¿Expulsar?" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Deck %@ is playing. Eject?</numerusform>
            <numerusform>Deck %@ is playing. Eject?</numerusform>
        </translation>
    </message>
    <message id="La música de ese deck se corta.">
        <source></source>
        <translation>The music on that deck stops.</translation>
    </message>
    <message id="Expulsar">
        <source></source>
        <translation>Eject</translation>
    </message>
    <message id="Deck vacío · arrastra una canción aquí">
        <source></source>
        <translation>Empty deck · drag a song here</translation>
    </message>
    <message id="cue_button: el CUE de VirtualDJ, según su modo de cue">
        <source></source>
        <translation>cue_button: VirtualDJ&apos;s CUE, as its cue mode says</translation>
    </message>
    <message id="Necesita el plugin 1.2.8">
        <source></source>
        <translation>Needs plugin 1.2.8</translation>
    </message>
    <message id="Expulsar (el deck está sonando: pide confirmación)">
        <source></source>
        <translation>Eject (the deck is playing: asks first)</translation>
    </message>
    <message id="Expulsar: vacía el deck para poner otra canción (unload)">
        <source></source>
        <translation>Eject: empties the deck for another song (unload)</translation>
    </message>
    <message id="Apagar los 3 efectos de este deck">
        <source></source>
        <translation>Turn off this deck&apos;s 3 effects</translation>
    </message>
    <message id="Borrar el cue %lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Delete cue %lld</numerusform>
            <numerusform>Delete cue %lld</numerusform>
        </translation>
    </message>
    <message id="effect_active %lld on/off · escoger otro efecto: próximamente" numerus="yes">
        <source></source>
        <translation>
            <numerusform>effect_active %lld on/off · choosing another effect: coming soon</numerusform>
            <numerusform>effect_active %lld on/off · choosing another effect: coming soon</numerusform>
        </translation>
    </message>
    <message id="Volver todos los stems al 100 %">
        <source></source>
        <translation>Bring every stem back to 100 %</translation>
    </message>
    <message id="Solo la voz: Vocal al 100 %, lo demás a 0">
        <source></source>
        <translation>Voice only: Vocal at 100 %, the rest at 0</translation>
    </message>
    <message id="Instrumental: Vocal a 0, lo demás al 100 %">
        <source></source>
        <translation>Instrumental: Vocal at 0, the rest at 100 %</translation>
    </message>
    <message id="hot_cue %lld: saltar · clic derecho: borrar" numerus="yes">
        <source></source>
        <translation>
            <numerusform>hot_cue %lld: jump · right click: delete</numerusform>
            <numerusform>hot_cue %lld: jump · right click: delete</numerusform>
        </translation>
    </message>
    <message id="hot_cue %lld: poner el cue aquí" numerus="yes">
        <source></source>
        <translation>
            <numerusform>hot_cue %lld: set the cue here</numerusform>
            <numerusform>hot_cue %lld: set the cue here</numerusform>
        </translation>
    </message>
    <message id="Pre-escucha 🎧">
        <source></source>
        <translation>Pre-listening 🎧</translation>
    </message>
    <message id="Suena por">
        <source></source>
        <translation>Plays through</translation>
    </message>
    <message id="Escoge tus audífonos para oír una canción (🎧 o la barra espaciadora) aparte de lo que suena.">
        <source></source>
        <translation>Choose your headphones to hear a song (🎧 or the space bar) apart from what is playing.</translation>
    </message>
    <message id="El botón 🎧 de cada canción y la barra espaciadora la escuchan sin bajarla (streaming). La misma salida se usa en el modo compañero.">
        <source></source>
        <translation>The 🎧 button of each song and the space bar play it without downloading it (streaming). The same output is used in companion mode.</translation>
    </message>
    <message id="Reproducción">
        <source></source>
        <translation>Playback</translation>
    </message>
    <message id="Fundido entre canciones">
        <source></source>
        <translation>Crossfade between songs</translation>
    </message>
    <message id="Una canción baja mientras la siguiente sube, como en Spotify.">
        <source></source>
        <translation>One song fades out while the next fades in, as on Spotify.</translation>
    </message>
    <message id="La salida del sistema">
        <source></source>
        <translation>The system output</translation>
    </message>
    <message id="%@ (no está conectada)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ (not connected)</numerusform>
            <numerusform>%@ (not connected)</numerusform>
        </translation>
    </message>
    <message id="Plugins de VirtualDJ">
        <source></source>
        <translation>VirtualDJ plugins</translation>
    </message>
    <message id="Ponen el pool, la Fonarium, la Cinarium y la Corivox dentro del navegador de VirtualDJ. 🧪 En beta: pruébalos antes de un evento.">
        <source></source>
        <translation>They put the pool, Fonarium, Cinarium and Corivox inside VirtualDJ&apos;s browser. 🧪 In beta: try them before an event.</translation>
    </message>
    <message id="Ver registro">
        <source></source>
        <translation>See log</translation>
    </message>
    <message id="Lo que pasó al revisar, bajar e instalar los plugins (~/Library/Logs/Vireluna-plugin.log)">
        <source></source>
        <translation>What happened while checking, downloading and installing the plugins (~/Library/Logs/Vireluna-plugin.log)</translation>
    </message>
    <message id="El plugin de Vireluna pone el pool en el navegador de VirtualDJ y conecta esta app con VirtualDJ (cola, Mix now, peticiones al deck); para el navegador hace falta VirtualDJ PRO. El de la Fonarium y Cinarium las pone como dos fuentes más y se instala aparte. Para arrastrar desde esta app no hace falta ninguno.">
        <source></source>
        <translation>The Vireluna plugin puts the pool in VirtualDJ&apos;s browser and connects this app with VirtualDJ (queue, Mix now, requests to the deck); the browser needs VirtualDJ PRO. The Fonarium and Cinarium one adds them as two more sources and is installed separately. Dragging from this app needs neither.</translation>
    </message>
    <message id="En VirtualDJ">
        <source></source>
        <translation>In VirtualDJ</translation>
    </message>
    <message id="Escoger…">
        <source></source>
        <translation>Choose…</translation>
    </message>
    <message id="Modo compañero al abrir VirtualDJ (y volver al cerrarlo)">
        <source></source>
        <translation>Companion mode when VirtualDJ opens (and back when it closes)</translation>
    </message>
    <message id="Peticiones: buscar también en mi biblioteca">
        <source></source>
        <translation>Requests: also search my library</translation>
    </message>
    <message id="Si te piden una canción que ya tienes, sale «✓ en tu VirtualDJ» y se usa tu archivo.">
        <source></source>
        <translation>When someone requests a song you already have, “✓ in your VirtualDJ” shows and your file is used.</translation>
    </message>
    <message id="Ver lo avanzado">
        <source></source>
        <translation>Show advanced</translation>
    </message>
    <message id="Bibliotecas de VirtualDJ que se leen">
        <source></source>
        <translation>VirtualDJ libraries that are read</translation>
    </message>
    <message id="Otra carpeta">
        <source></source>
        <translation>Another folder</translation>
    </message>
    <message id="Ninguna (solo las automáticas)">
        <source></source>
        <translation>None (only the automatic ones)</translation>
    </message>
    <message id="Se leen solas la biblioteca de Documentos/VirtualDJ y la carpeta VirtualDJ de cada disco. Solo se leen: nunca se cambia nada en tu VirtualDJ ni se sube a internet.">
        <source></source>
        <translation>The library in Documents/VirtualDJ and the VirtualDJ folder of each disk are read by themselves. They are only read: nothing in your VirtualDJ is ever changed or uploaded to the internet.</translation>
    </message>
    <message id="Acople de tempo al mezclar">
        <source></source>
        <translation>Tempo coupling while mixing</translation>
    </message>
    <message id="Diferencia máxima de BPM">
        <source></source>
        <translation>Largest BPM difference</translation>
    </message>
    <message id="%lld %" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld %</numerusform>
            <numerusform>%lld %</numerusform>
        </translation>
    </message>
    <message id="Siguiendo el crossfader, el tempo pasa del BPM del tema que sale al del que entra, con los dos en sync. Si la diferencia pasa del máximo, la mezcla va normal. Si mueves el pitch a mano, se suelta. Necesita el plugin 1.3.1.">
        <source></source>
        <translation>Following the crossfader, the tempo goes from the BPM of the outgoing track to that of the incoming one, with both in sync. When the difference is above the maximum, the mix goes as usual. Moving the pitch by hand lets go. Needs plugin 1.3.1.</translation>
    </message>
    <message id="%@ pistas · disco desconectado" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ tracks · disk disconnected</numerusform>
            <numerusform>%@ tracks · disk disconnected</numerusform>
        </translation>
    </message>
    <message id="Olvidar">
        <source></source>
        <translation>Forget</translation>
    </message>
    <message id="Quita esta base de la app (tu VirtualDJ no se toca)">
        <source></source>
        <translation>Removes this database from the app (your VirtualDJ is not touched)</translation>
    </message>
    <message id="Pequeño">
        <source></source>
        <translation>Small</translation>
    </message>
    <message id="Mediano">
        <source></source>
        <translation>Medium</translation>
    </message>
    <message id="Grande">
        <source></source>
        <translation>Large</translation>
    </message>
    <message id="Pantalla externa (proyector o TV)">
        <source></source>
        <translation>External screen (projector or TV)</translation>
    </message>
    <message id="Quitar logo">
        <source></source>
        <translation>Remove logo</translation>
    </message>
    <message id="Logo cuando no suena video">
        <source></source>
        <translation>Logo when no video plays</translation>
    </message>
    <message id="Sin logo (pantalla negra)">
        <source></source>
        <translation>No logo (black screen)</translation>
    </message>
    <message id="Enseñar lo que suena en VirtualDJ (abajo a la izquierda)">
        <source></source>
        <translation>Show what plays in VirtualDJ (bottom left)</translation>
    </message>
    <message id="El botón 📺 del reproductor abre el video en la otra pantalla. Esc la cierra.">
        <source></source>
        <translation>The player&apos;s 📺 button opens the video on the other screen. Esc closes it.</translation>
    </message>
    <message id="QR de peticiones">
        <source></source>
        <translation>Requests QR</translation>
    </message>
    <message id="Enseñar el QR en la pantalla">
        <source></source>
        <translation>Show the QR on the screen</translation>
    </message>
    <message id="Abajo a la derecha">
        <source></source>
        <translation>Bottom right</translation>
    </message>
    <message id="Abajo a la izquierda">
        <source></source>
        <translation>Bottom left</translation>
    </message>
    <message id="Arriba a la derecha">
        <source></source>
        <translation>Top right</translation>
    </message>
    <message id="Arriba a la izquierda">
        <source></source>
        <translation>Top left</translation>
    </message>
    <message id="Abajo en el centro">
        <source></source>
        <translation>Bottom centre</translation>
    </message>
    <message id="Dónde sale">
        <source></source>
        <translation>Where it shows</translation>
    </message>
    <message id="Tamaño">
        <source></source>
        <translation>Size</translation>
    </message>
    <message id="Siempre">
        <source></source>
        <translation>Always</translation>
    </message>
    <message id="30 s cada 3 min">
        <source></source>
        <translation>30 s every 3 min</translation>
    </message>
    <message id="30 s cada 5 min">
        <source></source>
        <translation>30 s every 5 min</translation>
    </message>
    <message id="30 s cada 10 min">
        <source></source>
        <translation>30 s every 10 min</translation>
    </message>
    <message id="Cuándo sale">
        <source></source>
        <translation>When it shows</translation>
    </message>
    <message id="Con las peticiones abiertas, el público escanea el QR y te pide canciones desde el celular.">
        <source></source>
        <translation>While requests are open, the audience scans the QR and requests songs from their phones.</translation>
    </message>
    <message id="🎤 Modo karaoke («Ahora canta» y «Próximo» arriba)">
        <source></source>
        <translation>🎤 Karaoke mode (“Now singing” and “Next” on top)</translation>
    </message>
    <message id="📢 Llamar al próximo con voz">
        <source></source>
        <translation>📢 Call the next singer by voice</translation>
    </message>
    <message id="Qué decir">
        <source></source>
        <translation>What to say</translation>
    </message>
    <message id="Voz: %@. Usa {nombre} y {cancion}." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Voice: %@. Use {nombre} and {cancion}.</numerusform>
            <numerusform>Voice: %@. Use {nombre} and {cancion}.</numerusform>
        </translation>
    </message>
    <message id="Probar voz">
        <source></source>
        <translation>Try the voice</translation>
    </message>
    <message id="¿Algo falla?">
        <source></source>
        <translation>Something wrong?</translation>
    </message>
    <message id="¿Una idea o un comentario?">
        <source></source>
        <translation>An idea or a comment?</translation>
    </message>
    <message id="Mandar un informe solo cuando algo falla (nunca tu música)">
        <source></source>
        <translation>Send a report by itself when something fails (never your music)</translation>
    </message>
    <message id="Esta app">
        <source></source>
        <translation>This app</translation>
    </message>
    <message id="Revisando…">
        <source></source>
        <translation>Checking…</translation>
    </message>
    <message id="Buscar actualizaciones">
        <source></source>
        <translation>Check for updates</translation>
    </message>
    <message id="Versión %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Version %@</numerusform>
            <numerusform>Version %@</numerusform>
        </translation>
    </message>
    <message id="Desinstalar…">
        <source></source>
        <translation>Uninstall…</translation>
    </message>
    <message id="Desinstalar">
        <source></source>
        <translation>Uninstall</translation>
    </message>
    <message id="vacía">
        <source></source>
        <translation>empty</translation>
    </message>
    <message id="%@ de %@ · escribe para afinar" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ of %@ · type to narrow</numerusform>
            <numerusform>%@ of %@ · type to narrow</numerusform>
        </translation>
    </message>
    <message id="energía %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>energy %@</numerusform>
            <numerusform>energy %@</numerusform>
        </translation>
    </message>
    <message id="▼ baja %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>▼ down %@</numerusform>
            <numerusform>▼ down %@</numerusform>
        </translation>
    </message>
    <message id="= mantiene">
        <source></source>
        <translation>= keeps</translation>
    </message>
    <message id="▲ sube %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>▲ up %@</numerusform>
            <numerusform>▲ up %@</numerusform>
        </translation>
    </message>
    <message id="Energía %@ de 10." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Energy %@ of 10.</numerusform>
            <numerusform>Energy %@ of 10.</numerusform>
        </translation>
    </message>
    <message id="Energía %@ de 10; lo que suena va en %@." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Energy %@ of 10; what is playing is at %@.</numerusform>
            <numerusform>Energy %@ of 10; what is playing is at %@.</numerusform>
        </translation>
    </message>
    <message id="Original">
        <source></source>
        <translation>Original</translation>
    </message>
    <message id="%@ versiones" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ versions</numerusform>
            <numerusform>%@ versions</numerusform>
        </translation>
    </message>
    <message id="buscando…">
        <source></source>
        <translation>searching…</translation>
    </message>
    <message id="Ver las versiones del Pool y el video">
        <source></source>
        <translation>See the Pool&apos;s versions and the video</translation>
    </message>
    <message id="Escribe arriba y dale Enter.">
        <source></source>
        <translation>Type above and press Enter.</translation>
    </message>
    <message id="Nada sonando">
        <source></source>
        <translation>Nothing playing</translation>
    </message>
    <message id="Doble clic en un tema para oírlo">
        <source></source>
        <translation>Double-click a track to hear it</translation>
    </message>
    <message id="Arrastra para dar más espacio al Buscar o a las Peticiones">
        <source></source>
        <translation>Drag to give more room to Search or to Requests</translation>
    </message>
    <message id="Busca en tu música">
        <source></source>
        <translation>Search your music</translation>
    </message>
    <message id="Buscar en Pool, Fonarium y Cinarium">
        <source></source>
        <translation>Search Pool, Fonarium and Cinarium</translation>
    </message>
    <message id="Siempre encima: sí">
        <source></source>
        <translation>Always on top: yes</translation>
    </message>
    <message id="Siempre encima: no">
        <source></source>
        <translation>Always on top: no</translation>
    </message>
    <message id="Doble clic carga en el deck libre · ⋮⋮ arrastra al deck">
        <source></source>
        <translation>Double-click loads on the free deck · ⋮⋮ drag to a deck</translation>
    </message>
    <message id="Doble clic toca · ↓ baja · ⋮⋮ arrastra al deck">
        <source></source>
        <translation>Double-click plays · ↓ downloads · ⋮⋮ drag to a deck</translation>
    </message>
    <message id="Siguiente sugerido">
        <source></source>
        <translation>Suggested next</translation>
    </message>
    <message id="Cargar en el deck libre de VirtualDJ (baja la canción)">
        <source></source>
        <translation>Load into VirtualDJ&apos;s free deck (downloads the song)</translation>
    </message>
    <message id="Ver sus versiones">
        <source></source>
        <translation>See its versions</translation>
    </message>
    <message id="Pegan con">
        <source></source>
        <translation>Mix with</translation>
    </message>
    <message id="Deck %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Deck %@</numerusform>
            <numerusform>Deck %@</numerusform>
        </translation>
    </message>
    <message id="· misma key primero, después las vecinas · BPM ±%lld %" numerus="yes">
        <source></source>
        <translation>
            <numerusform>· same key first, then the neighbours · BPM ±%lld %</numerusform>
            <numerusform>· same key first, then the neighbours · BPM ±%lld %</numerusform>
        </translation>
    </message>
    <message id="· energía sin medir">
        <source></source>
        <translation>· energy not measured</translation>
    </message>
    <message id="Key">
        <source></source>
        <translation>Key</translation>
    </message>
    <message id="Tiene una mezcla en rojo">
        <source></source>
        <translation>It has a mix in red</translation>
    </message>
    <message id="Tiene una mezcla en ámbar">
        <source></source>
        <translation>It has a mix in amber</translation>
    </message>
    <message id="Mis sets">
        <source></source>
        <translation>My sets</translation>
    </message>
    <message id="Aquí salen tus sets. Crea el primero con «Nuevo set».">
        <source></source>
        <translation>Your sets show here. Create the first one with “New set”.</translation>
    </message>
    <message id="Tu música">
        <source></source>
        <translation>Your music</translation>
    </message>
    <message id="Tu biblioteca de VirtualDJ, con BPM, key y energía">
        <source></source>
        <translation>Your VirtualDJ library, with BPM, key and energy</translation>
    </message>
    <message id="Pone Sigmix encima de VirtualDJ: sigue lo que suena y te dice qué pega después">
        <source></source>
        <translation>Puts Sigmix over VirtualDJ: it follows what plays and tells you what fits next</translation>
    </message>
    <message id="Añadir a un set">
        <source></source>
        <translation>Add to a set</translation>
    </message>
    <message id="Set nuevo con este tema…">
        <source></source>
        <translation>New set with this track…</translation>
    </message>
    <message id="Energía medida">
        <source></source>
        <translation>Energy measured</translation>
    </message>
    <message id="Tiempo">
        <source></source>
        <translation>Time</translation>
    </message>
    <message id="Origen">
        <source></source>
        <translation>Source</translation>
    </message>
    <message id="Borrar la búsqueda">
        <source></source>
        <translation>Clear the search</translation>
    </message>
    <message id="🎧 o espacio: escuchar sin bajar · Doble clic o ▶︎ carga en el deck libre · Ctrl-clic o Mayús-clic marca varias para arrastrarlas juntas a la cola · Con esta ventana al frente, los atajos del teclado de VirtualDJ no le llegan; la controladora sí · Ctrl+Mayús+V mira VirtualDJ">
        <source></source>
        <translation>🎧 or space: listen without downloading · Double click or ▶︎ loads into the free deck · Ctrl-click or Shift-click marks several to drag them together to the queue · With this window in front, VirtualDJ&apos;s keyboard shortcuts don&apos;t reach it; the controller does · Ctrl+Shift+V looks at VirtualDJ</translation>
    </message>
    <message id="Buscar en esta carpeta">
        <source></source>
        <translation>Search in this folder</translation>
    </message>
    <message id="No pude cargar el Top Latino; lo intento otra vez en tu próxima visita.">
        <source></source>
        <translation>Couldn&apos;t load the Latin Top; I&apos;ll try again on your next visit.</translation>
    </message>
    <message id="Energía">
        <source></source>
        <translation>Energy</translation>
    </message>
    <message id="Volver a medir la energía">
        <source></source>
        <translation>Measure the energy again</translation>
    </message>
    <message id="Busca en tu música: artista, canción, género…">
        <source></source>
        <translation>Search your music: artist, song, genre…</translation>
    </message>
    <message id="Tipo">
        <source></source>
        <translation>Type</translation>
    </message>
    <message id="Todas">
        <source></source>
        <translation>All</translation>
    </message>
    <message id="1–3 · baja">
        <source></source>
        <translation>1–3 · low</translation>
    </message>
    <message id="4–6 · media">
        <source></source>
        <translation>4–6 · medium</translation>
    </message>
    <message id="7–8 · alta">
        <source></source>
        <translation>7–8 · high</translation>
    </message>
    <message id="9–10 · tope">
        <source></source>
        <translation>9–10 · peak</translation>
    </message>
    <message id="Energía (de más a menos)">
        <source></source>
        <translation>Energy (high to low)</translation>
    </message>
    <message id="Tema">
        <source></source>
        <translation>Track</translation>
    </message>
    <message id="Doble clic para escuchar · arrastra a un set o al deck de VirtualDJ">
        <source></source>
        <translation>Double-click to listen · drag to a set or to a VirtualDJ deck</translation>
    </message>
    <message id="Volver a leer tu VirtualDJ">
        <source></source>
        <translation>Read your VirtualDJ again</translation>
    </message>
    <message id="Solo se lee: Sigmix no cambia tu música ni la sube a internet.">
        <source></source>
        <translation>Read only: Sigmix does not change your music or upload it to the internet.</translation>
    </message>
    <message id="Recientes">
        <source></source>
        <translation>Recent</translation>
    </message>
    <message id="todos">
        <source></source>
        <translation>all</translation>
    </message>
    <message id="todas">
        <source></source>
        <translation>all</translation>
    </message>
    <message id="Nada con esos filtros.">
        <source></source>
        <translation>Nothing with those filters.</translation>
    </message>
    <message id="Añadida a «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Added to “%@”.</numerusform>
            <numerusform>Added to “%@”.</numerusform>
        </translation>
    </message>
    <message id="Midiendo tu biblioteca: faltan %@." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Measuring your library: %@ to go.</numerusform>
            <numerusform>Measuring your library: %@ to go.</numerusform>
        </translation>
    </message>
    <message id="Faltan %@ por medir." numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ still to measure.</numerusform>
            <numerusform>%@ still to measure.</numerusform>
        </translation>
    </message>
    <message id="%lld pistas (se ven las primeras %lld: busca o filtra para afinar)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld tracks (the first %lld show: search or filter to narrow down)</numerusform>
            <numerusform>%lld tracks (the first %lld show: search or filter to narrow down)</numerusform>
        </translation>
    </message>
    <message id="%lld pistas" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld track</numerusform>
            <numerusform>%lld tracks</numerusform>
        </translation>
    </message>
    <message id="Esconder %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Hide %@</numerusform>
            <numerusform>Hide %@</numerusform>
        </translation>
    </message>
    <message id="Mostrar %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Show %@</numerusform>
            <numerusform>Show %@</numerusform>
        </translation>
    </message>
    <message id="carpetas">
        <source></source>
        <translation>folders</translation>
    </message>
    <message id="Carpetas">
        <source></source>
        <translation>Folders</translation>
    </message>
    <message id="Lista">
        <source></source>
        <translation>List</translation>
    </message>
    <message id="Sideview">
        <source></source>
        <translation>Sideview</translation>
    </message>
    <message id="Decks">
        <source></source>
        <translation>Decks</translation>
    </message>
    <message id="Tapar navegador">
        <source></source>
        <translation>Cover browser</translation>
    </message>
    <message id="Tapar todo">
        <source></source>
        <translation>Cover all</translation>
    </message>
    <message id="Libre">
        <source></source>
        <translation>Free</translation>
    </message>
    <message id="%@: mostrar / esconder (Ctrl+%lld)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@: show / hide (Ctrl+%lld)</numerusform>
            <numerusform>%@: show / hide (Ctrl+%lld)</numerusform>
        </translation>
    </message>
    <message id="Peticiones nuevas: abre el sideview en Peticiones">
        <source></source>
        <translation>New requests: opens the sideview on Requests</translation>
    </message>
    <message id="⏺ Grabar la noche">
        <source></source>
        <translation>⏺ Record the night</translation>
    </message>
    <message id="Parar la grabación (record off)">
        <source></source>
        <translation>Stop recording (record off)</translation>
    </message>
    <message id="Tapar navegador: solo el navegador de VirtualDJ. Tapar todo: la ventana entera. Si la mueves a mano, se queda donde la dejes.">
        <source></source>
        <translation>Cover browser: only VirtualDJ&apos;s browser. Cover all: the whole window. If you move it by hand, it stays where you leave it.</translation>
    </message>
    <message id="Mirar VirtualDJ: mantén apretado para ver lo de atrás, o Ctrl+Shift+V para esconder / volver">
        <source></source>
        <translation>Look at VirtualDJ: hold to see what is behind, or Ctrl+Shift+V to hide / come back</translation>
    </message>
    <message id="Qué ver en VirtualDJ: escoge qué carpetas de Vireluna salen en su navegador">
        <source></source>
        <translation>What to see in VirtualDJ: choose which Vireluna folders show in its browser</translation>
    </message>
    <message id="Sonido saturado">
        <source></source>
        <translation>Sound clipping</translation>
    </message>
    <message id="El limitador de VirtualDJ está comprimiendo (%@): baja la ganancia o el master. La app solo avisa; no toca el volumen." numerus="yes">
        <source></source>
        <translation>
            <numerusform>VirtualDJ&apos;s limiter is compressing (%@): lower the gain or the master. The app only warns; it does not touch the volume.</numerusform>
            <numerusform>VirtualDJ&apos;s limiter is compressing (%@): lower the gain or the master. The app only warns; it does not touch the volume.</numerusform>
        </translation>
    </message>
    <message id="VirtualDJ empieza a grabar la mezcla (record on)">
        <source></source>
        <translation>VirtualDJ starts recording the mix (record on)</translation>
    </message>
    <message id="Hace falta el plugin 1.2.8">
        <source></source>
        <translation>Plugin 1.2.8 is needed</translation>
    </message>
    <message id="¿Parar la grabación de la noche?">
        <source></source>
        <translation>Stop recording the night?</translation>
    </message>
    <message id="VirtualDJ guarda lo grabado hasta ahora.">
        <source></source>
        <translation>VirtualDJ keeps what was recorded so far.</translation>
    </message>
    <message id="Parar la grabación">
        <source></source>
        <translation>Stop recording</translation>
    </message>
    <message id="Cola vacía · añade con «+ Cola» o el menú de cada tema">
        <source></source>
        <translation>Queue empty · add with “+ Queue” or each track&apos;s menu</translation>
    </message>
    <message id="Cuando al deck que suena le queden %lld s, hace Mix now con la siguiente de la cola (apagado de entrada)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>When the playing deck has %lld s left, does a Mix now with the next one in the queue (off at first)</numerusform>
            <numerusform>When the playing deck has %lld s left, does a Mix now with the next one in the queue (off at first)</numerusform>
        </translation>
    </message>
    <message id="%lld s antes" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld s before</numerusform>
            <numerusform>%lld s before</numerusform>
        </translation>
    </message>
    <message id="Carga «%@» en el deck libre y VirtualDJ hace la transición (%@)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Loads “%@” on the free deck and VirtualDJ makes the transition (%@)</numerusform>
            <numerusform>Loads “%@” on the free deck and VirtualDJ makes the transition (%@)</numerusform>
        </translation>
    </message>
    <message id="Mix now: siguiente">
        <source></source>
        <translation>Mix now: next</translation>
    </message>
    <message id="Escoge un tema en la lista para ver sus detalles y versiones.">
        <source></source>
        <translation>Choose a track in the list to see its details and versions.</translation>
    </message>
    <message id="VERSIONES">
        <source></source>
        <translation>VERSIONS</translation>
    </message>
    <message id="No hay otras versiones en el pool.">
        <source></source>
        <translation>There are no other versions in the pool.</translation>
    </message>
    <message id="Cola">
        <source></source>
        <translation>Queue</translation>
    </message>
    <message id="Info">
        <source></source>
        <translation>Info</translation>
    </message>
    <message id="Las peticiones están apagadas.">
        <source></source>
        <translation>Requests are switched off.</translation>
    </message>
    <message id="Préndelas en la app completa → Peticiones.">
        <source></source>
        <translation>Switch them on in the full app → Requests.</translation>
    </message>
    <message id="⏏ Expulsar">
        <source></source>
        <translation>⏏ Eject</translation>
    </message>
    <message id="Grabando %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Recording %@</numerusform>
            <numerusform>Recording %@</numerusform>
        </translation>
    </message>
    <message id="No se pudo abrir tu navegador. Abre esta dirección en él para entrar: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Your browser could not be opened. Open this address in it to sign in: %@</numerusform>
            <numerusform>Your browser could not be opened. Open this address in it to sign in: %@</numerusform>
        </translation>
    </message>
    <message id="Ya estaba en Me gusta.">
        <source></source>
        <translation>It was already in Likes.</translation>
    </message>
    <message id="♥ Añadida a Me gusta (no se baja).">
        <source></source>
        <translation>♥ Added to Likes (nothing is downloaded).</translation>
    </message>
    <message id="♥ %lld canciones añadidas a Me gusta." numerus="yes">
        <source></source>
        <translation>
            <numerusform>♥ %lld song added to Likes.</numerusform>
            <numerusform>♥ %lld songs added to Likes.</numerusform>
        </translation>
    </message>
    <message id="Quitada de Me gusta.">
        <source></source>
        <translation>Removed from Likes.</translation>
    </message>
    <message id="%lld quitadas de Me gusta." numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld song removed from Likes.</numerusform>
            <numerusform>%lld songs removed from Likes.</numerusform>
        </translation>
    </message>
    <message id="Llegaste al máximo de canciones en Me gusta.">
        <source></source>
        <translation>You reached the maximum number of songs in Likes.</translation>
    </message>
    <message id="la Fonarium, la Cinarium y la Corivox">
        <source></source>
        <translation>Fonarium, Cinarium and Corivox</translation>
    </message>
    <message id="el plugin de Vireluna">
        <source></source>
        <translation>the Vireluna plugin</translation>
    </message>
    <message id="Fonarium y Cinarium">
        <source></source>
        <translation>Fonarium and Cinarium</translation>
    </message>
    <message id="Plugin de Vireluna">
        <source></source>
        <translation>Vireluna plugin</translation>
    </message>
    <message id="%@ (código %lld)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ (code %lld).</numerusform>
            <numerusform>%@ (code %lld).</numerusform>
        </translation>
    </message>
    <message id="No se pudo preparar.">
        <source></source>
        <translation>Couldn&apos;t prepare it.</translation>
    </message>
    <message id="No se pudo guardar">
        <source></source>
        <translation>Couldn&apos;t save</translation>
    </message>
    <message id="No se pudo compartir">
        <source></source>
        <translation>Couldn&apos;t share</translation>
    </message>
    <message id="Compartida en tu perfil de DJ, en tu orden.">
        <source></source>
        <translation>Shared on your DJ profile, in your order.</translation>
    </message>
    <message id="Ya no se comparte.">
        <source></source>
        <translation>No longer shared.</translation>
    </message>
    <message id="No se pudo seguir">
        <source></source>
        <translation>Couldn&apos;t follow</translation>
    </message>
    <message id="No se pudo seguir la playlist">
        <source></source>
        <translation>Couldn&apos;t follow the playlist</translation>
    </message>
    <message id="Ese DJ no tiene su perfil activo.">
        <source></source>
        <translation>That DJ&apos;s profile isn&apos;t active.</translation>
    </message>
    <message id="No se pudo abrir el perfil">
        <source></source>
        <translation>Couldn&apos;t open the profile</translation>
    </message>
    <message id="Esa playlist ya no se comparte.">
        <source></source>
        <translation>That playlist is no longer shared.</translation>
    </message>
    <message id="No se pudo">
        <source></source>
        <translation>Couldn&apos;t do it</translation>
    </message>
    <message id="No se pudo guardar la copia">
        <source></source>
        <translation>Couldn&apos;t save the copy</translation>
    </message>
    <message id="«%@» guardada en Mis playlists, en el orden de %@. No se bajó nada." numerus="yes">
        <source></source>
        <translation>
            <numerusform>“%@” saved in My playlists, in %@&apos;s order. Nothing was downloaded.</numerusform>
            <numerusform>“%@” saved in My playlists, in %@&apos;s order. Nothing was downloaded.</numerusform>
        </translation>
    </message>
    <message id="Gracias: lo revisamos.">
        <source></source>
        <translation>Thanks: we&apos;ll look into it.</translation>
    </message>
    <message id="No se pudo mandar el aviso">
        <source></source>
        <translation>Couldn&apos;t send the report</translation>
    </message>
    <message id="%lld h %lld min" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld h %lld min</numerusform>
            <numerusform>%lld h %lld min</numerusform>
        </translation>
    </message>
    <message id="Alguien">
        <source></source>
        <translation>Someone</translation>
    </message>
    <message id="%@ por ATH Móvil · %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ via ATH Móvil · %@</numerusform>
            <numerusform>%@ via ATH Móvil · %@</numerusform>
        </translation>
    </message>
    <message id="Invitado">
        <source></source>
        <translation>Guest</translation>
    </message>
    <message id="%@ y %lld más" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ and %lld more</numerusform>
            <numerusform>%@ and %lld more</numerusform>
        </translation>
    </message>
    <message id="%lld personas" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld person</numerusform>
            <numerusform>%lld people</numerusform>
        </translation>
    </message>
    <message id="ronda 1">
        <source></source>
        <translation>round 1</translation>
    </message>
    <message id="ronda %lld · %lldª de %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>round %lld · turn %lld for %@</numerusform>
            <numerusform>round %lld · turn %lld for %@</numerusform>
        </translation>
    </message>
    <message id="🎤 La lista de karaoke se llenó por esta noche: ya no se aceptan más.">
        <source></source>
        <translation>🎤 The karaoke list is full for tonight: no more are taken.</translation>
    </message>
    <message id="💸 %@ dice que te envió %@ por ATH Móvil · ¿te llegó?" numerus="yes">
        <source></source>
        <translation>
            <numerusform>💸 %@ says they sent you %@ via ATH Móvil · did it arrive?</numerusform>
            <numerusform>💸 %@ says they sent you %@ via ATH Móvil · did it arrive?</numerusform>
        </translation>
    </message>
    <message id="💸 %@ te envió %@ por PayPal" numerus="yes">
        <source></source>
        <translation>
            <numerusform>💸 %@ sent you %@ via PayPal</numerusform>
            <numerusform>💸 %@ sent you %@ via PayPal</numerusform>
        </translation>
    </message>
    <message id="🎤 Karaoke: «%@» · %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>🎤 Karaoke: “%@” · %@</numerusform>
            <numerusform>🎤 Karaoke: “%@” · %@</numerusform>
        </translation>
    </message>
    <message id="🎤 Petición: «%@» · %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>🎤 Request: “%@” · %@</numerusform>
            <numerusform>🎤 Request: “%@” · %@</numerusform>
        </translation>
    </message>
    <message id="🎤 %lld peticiones nuevas" numerus="yes">
        <source></source>
        <translation>
            <numerusform>🎤 %lld new request</numerusform>
            <numerusform>🎤 %lld new requests</numerusform>
        </translation>
    </message>
    <message id="Respuesta enviada. ¡Gracias!">
        <source></source>
        <translation>Reply sent. Thank you!</translation>
    </message>
    <message id="Ver anuncios">
        <source></source>
        <translation>See announcements</translation>
    </message>
    <message id="Descargas de hoy">
        <source></source>
        <translation>Today&apos;s downloads</translation>
    </message>
    <message id="Unos temas tienen un tope de %lld descargas al día y los demás bajan sin límite. Escuchar no cuenta. El tope se reinicia a las 12 de la noche, hora de Puerto Rico." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Some tracks have a cap of %lld download a day and the rest download without limit. Listening doesn&apos;t count. The cap resets at midnight, Puerto Rico time.</numerusform>
            <numerusform>Some tracks have a cap of %lld downloads a day and the rest download without limit. Listening doesn&apos;t count. The cap resets at midnight, Puerto Rico time.</numerusform>
        </translation>
    </message>
    <message id="se reinicia en %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>resets in %@</numerusform>
            <numerusform>resets in %@</numerusform>
        </translation>
    </message>
    <message id="%lld de %lld con límite" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld of %lld capped downloads</numerusform>
            <numerusform>%lld of %lld capped downloads</numerusform>
        </translation>
    </message>
    <message id="%lld sin tope diario" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld with no daily cap</numerusform>
            <numerusform>%lld with no daily cap</numerusform>
        </translation>
    </message>
    <message id="%lld sin límite" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld uncapped download</numerusform>
            <numerusform>%lld uncapped downloads</numerusform>
        </translation>
    </message>
    <message id="Ver más">
        <source></source>
        <translation>See more</translation>
    </message>
    <message id="Lo que Vireluna tiene que decirte.">
        <source></source>
        <translation>What Vireluna has to tell you.</translation>
    </message>
    <message id="No hay anuncios por ahora.">
        <source></source>
        <translation>No announcements for now.</translation>
    </message>
    <message id="Mensaje de Vireluna">
        <source></source>
        <translation>Message from Vireluna</translation>
    </message>
    <message id="💬 MENSAJE DE VIRELUNA">
        <source></source>
        <translation>💬 MESSAGE FROM VIRELUNA</translation>
    </message>
    <message id="Contéstale aquí (opcional).">
        <source></source>
        <translation>Reply here (optional).</translation>
    </message>
    <message id="Contestar">
        <source></source>
        <translation>Reply</translation>
    </message>
    <message id="Enviando…">
        <source></source>
        <translation>Sending…</translation>
    </message>
    <message id="No se pudo enviar. Prueba otra vez.">
        <source></source>
        <translation>Couldn&apos;t send it. Try again.</translation>
    </message>
    <message id="el servidor contestó %1">
        <source></source>
        <translation>the server answered %1</translation>
    </message>
    <message id="no se pudo guardar (%1)">
        <source></source>
        <translation>it could not be saved (%1)</translation>
    </message>
    <message id="no hay internet">
        <source></source>
        <translation>there is no internet</translation>
    </message>
    <message id="se cortó la conexión">
        <source></source>
        <translation>the connection dropped</translation>
    </message>
    <message id="No se pudo bajar el instalador: %1. Revisa el internet y prueba otra vez.">
        <source></source>
        <translation>The installer could not be downloaded: %1. Check your internet and try again.</translation>
    </message>
    <message id="No se pudo bajar el plugin: %1. Revisa el internet y prueba otra vez.">
        <source></source>
        <translation>The plugin could not be downloaded: %1. Check your internet and try again.</translation>
    </message>
    <message id="Este instalador es para Mac: aquí no se puede poner.">
        <source></source>
        <translation>This installer is for Mac: it cannot be installed here.</translation>
    </message>
    <message id="El instalador no viene firmado por Vireluna. No lo abrí.">
        <source></source>
        <translation>The installer is not signed by Vireluna. I did not open it.</translation>
    </message>
    <message id="No encuentro la carpeta de VirtualDJ. Abre VirtualDJ una vez y prueba otra vez.">
        <source></source>
        <translation>I cannot find VirtualDJ&apos;s folder. Open VirtualDJ once and try again.</translation>
    </message>
    <message id="No se pudo poner el plugin en la carpeta de VirtualDJ. Prueba otra vez.">
        <source></source>
        <translation>The plugin could not be put into VirtualDJ&apos;s folder. Try again.</translation>
    </message>
    <message id="El plugin no quedó instalado. Prueba otra vez cuando quieras.">
        <source></source>
        <translation>The plugin did not get installed. Try again whenever you like.</translation>
    </message>
    <message id="Algo está sonando en VirtualDJ: ciérralo tú cuando termine.">
        <source></source>
        <translation>Something is playing in VirtualDJ: close it yourself when it ends.</translation>
    </message>
    <message id="No puedo cerrar VirtualDJ desde aquí: ciérralo tú.">
        <source></source>
        <translation>I cannot close VirtualDJ from here: please close it yourself.</translation>
    </message>
    <message id="Algo está sonando en VirtualDJ: desinstala cuando termines.">
        <source></source>
        <translation>Something is playing in VirtualDJ: uninstall when you are done.</translation>
    </message>
    <message id="Se quita de VirtualDJ (se cierra VirtualDJ). No se borra tu música ni esta app. Puedes volver a instalarlo cuando quieras desde aquí.">
        <source></source>
        <translation>It is removed from VirtualDJ (VirtualDJ closes). Your music and this app are not deleted. You can install it again whenever you like from here.</translation>
    </message>
    <message id="Se quita de VirtualDJ. No se borra tu música ni esta app. Puedes volver a instalarlo cuando quieras desde aquí.">
        <source></source>
        <translation>It is removed from VirtualDJ. Your music and this app are not deleted. You can install it again whenever you like from here.</translation>
    </message>
    <message id="¿Desinstalar %1?">
        <source></source>
        <translation>Uninstall %1?</translation>
    </message>
    <message id="No se pudo quitar todo. Cierra VirtualDJ y prueba otra vez.">
        <source></source>
        <translation>Not everything could be removed. Close VirtualDJ and try again.</translation>
    </message>
    <message id="Listo: %1 quedó desinstalado.">
        <source></source>
        <translation>Done: %1 is uninstalled.</translation>
    </message>
    <message id="Peticiones abiertas: el público ya puede pedir.">
        <source></source>
        <translation>Requests open: the audience can ask now.</translation>
    </message>
    <message id="Peticiones cerradas.">
        <source></source>
        <translation>Requests closed.</translation>
    </message>
    <message id="No se pudo abrir (código %lld)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Couldn&apos;t open (code %lld).</numerusform>
            <numerusform>Couldn&apos;t open (code %lld).</numerusform>
        </translation>
    </message>
    <message id="No se pudo cerrar (código %lld)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Couldn&apos;t close (code %lld).</numerusform>
            <numerusform>Couldn&apos;t close (code %lld).</numerusform>
        </translation>
    </message>
    <message id="No se pudo (código %lld)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>That didn&apos;t work (code %lld).</numerusform>
            <numerusform>That didn&apos;t work (code %lld).</numerusform>
        </translation>
    </message>
    <message id="💸 Propina de ATH verificada: ya cuenta.">
        <source></source>
        <translation>💸 ATH tip confirmed: it counts now.</translation>
    </message>
    <message id="Propina de ATH descartada: la petición sigue normal.">
        <source></source>
        <translation>ATH tip dismissed: the request carries on as usual.</translation>
    </message>
    <message id="No se pudo guardar (código %lld)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Couldn&apos;t save (code %lld).</numerusform>
            <numerusform>Couldn&apos;t save (code %lld).</numerusform>
        </translation>
    </message>
    <message id="Dirección copiada: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Address copied: %@</numerusform>
            <numerusform>Address copied: %@</numerusform>
        </translation>
    </message>
    <message id="🎤 Karaoke abierto en la página del público.">
        <source></source>
        <translation>🎤 Karaoke open on the audience page.</translation>
    </message>
    <message id="Karaoke apagado: la página del público ahora solo pide música.">
        <source></source>
        <translation>Karaoke off: the audience page now takes music requests only.</translation>
    </message>
    <message id="✓ «%@» marcada como tocada (sonó 30 s)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>✓ “%@” marked as played (it played for 30 s).</numerusform>
            <numerusform>✓ “%@” marked as played (it played for 30 s).</numerusform>
        </translation>
    </message>
    <message id="✓ «%@» marcada como tocada (sonó en VirtualDJ)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>✓ “%@” marked as played (it played in VirtualDJ).</numerusform>
            <numerusform>✓ “%@” marked as played (it played in VirtualDJ).</numerusform>
        </translation>
    </message>
    <message id="🎤 Canta %@: cuando termine, dale ✓ Tocada y la pantalla pasa al próximo." numerus="yes">
        <source></source>
        <translation>
            <numerusform>🎤 %@ is singing: when they finish, press ✓ Played and the screen moves to the next one.</numerusform>
            <numerusform>🎤 %@ is singing: when they finish, press ✓ Played and the screen moves to the next one.</numerusform>
        </translation>
    </message>
    <message id="Suena «%@»: a los 30 s se marca tocada sola." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Playing “%@”: after 30 s it is marked as played by itself.</numerusform>
            <numerusform>Playing “%@”: after 30 s it is marked as played by itself.</numerusform>
        </translation>
    </message>
    <message id="Quitar de Me gusta (L)">
        <source></source>
        <translation>Remove from Likes (L)</translation>
    </message>
    <message id="Me gusta (L) · no se baja">
        <source></source>
        <translation>Like (L) · nothing is downloaded</translation>
    </message>
    <message id="Quitar de Me gusta">
        <source></source>
        <translation>Remove from Likes</translation>
    </message>
    <message id="♥ Me gusta">
        <source></source>
        <translation>♥ Like</translation>
    </message>
    <message id="Dale ♡ a cualquier canción (o pulsa L), o suéltala aquí. Darle me gusta no baja nada.">
        <source></source>
        <translation>Give any song a ♡ (or press L), or drop it here. Liking a song doesn&apos;t download it.</translation>
    </message>
    <message id="Todavía no te gusta nada">
        <source></source>
        <translation>Nothing liked yet</translation>
    </message>
    <message id="Nada con ese filtro">
        <source></source>
        <translation>Nothing matches that filter</translation>
    </message>
    <message id="ME GUSTA">
        <source></source>
        <translation>LIKES</translation>
    </message>
    <message id="Añadir todo a una playlist…">
        <source></source>
        <translation>Add All to a Playlist…</translation>
    </message>
    <message id="Buscar en Me gusta">
        <source></source>
        <translation>Search Likes</translation>
    </message>
    <message id="Más recientes">
        <source></source>
        <translation>Most Recent</translation>
    </message>
    <message id="%lld canciones · no se bajan solas" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld song · not downloaded by itself</numerusform>
            <numerusform>%lld songs · not downloaded by themselves</numerusform>
        </translation>
    </message>
    <message id="No pude leer bien %@: lo que se pudo leer sigue aquí, y el archivo como estaba quedó en «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>I could not read all of %@: what could be read is still here, and the file as it was is in “%@”.</numerusform>
            <numerusform>I could not read all of %@: what could be read is still here, and the file as it was is in “%@”.</numerusform>
        </translation>
    </message>
    <message id="las fichas de tus descargas">
        <source></source>
        <translation>the records of your downloads</translation>
    </message>
    <message id="el índice de tus descargas">
        <source></source>
        <translation>the index of your downloads</translation>
    </message>
    <message id="tus playlists">
        <source></source>
        <translation>your playlists</translation>
    </message>
    <message id="tus me gusta">
        <source></source>
        <translation>your likes</translation>
    </message>
    <message id="tus sets">
        <source></source>
        <translation>your sets</translation>
    </message>
    <message id="la cola de VirtualDJ">
        <source></source>
        <translation>the VirtualDJ queue</translation>
    </message>
    <message id="el índice de tu biblioteca de VirtualDJ">
        <source></source>
        <translation>the index of your VirtualDJ library</translation>
    </message>
    <message id="Tu computadora (Application Support)">
        <source></source>
        <translation>Your computer (Application Support)</translation>
    </message>
    <message id="Tu computadora (Documentos)">
        <source></source>
        <translation>Your computer (Documents)</translation>
    </message>
    <message id="Tu computadora">
        <source></source>
        <translation>Your computer</translation>
    </message>
    <message id="VirtualDJ no está en esta computadora. Lo que escojas se guarda en tu cuenta para cuando lo instales.">
        <source></source>
        <translation>VirtualDJ is not on this computer. What you choose is kept in your account for when you install it.</translation>
    </message>
    <message id="Qué es">
        <source></source>
        <translation>What is it</translation>
    </message>
    <message id="Ahora no">
        <source></source>
        <translation>Not now</translation>
    </message>
    <message id="Cerrar VirtualDJ ahora">
        <source></source>
        <translation>Close VirtualDJ now</translation>
    </message>
    <message id="Ningún deck está sonando. VirtualDJ se cierra normal; ábrelo otra vez y el plugin nuevo arranca solo.">
        <source></source>
        <translation>No deck is playing. VirtualDJ closes normally; open it again and the new plugin starts by itself.</translation>
    </message>
    <message id="Probar otra vez">
        <source></source>
        <translation>Try again</translation>
    </message>
    <message id="Hay una versión nueva del plugin (%@)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>There is a new version of the plugin (%@)</numerusform>
            <numerusform>There is a new version of the plugin (%@)</numerusform>
        </translation>
    </message>
    <message id="Tienes la %@. La nueva se instala encima, sin tocar tu música." numerus="yes">
        <source></source>
        <translation>
            <numerusform>You have %@. The new one installs over it, without touching your music.</numerusform>
            <numerusform>You have %@. The new one installs over it, without touching your music.</numerusform>
        </translation>
    </message>
    <message id="Se instala encima, sin tocar tu música.">
        <source></source>
        <translation>It installs over the old one, without touching your music.</translation>
    </message>
    <message id="Tienes VirtualDJ. Instala el plugin de Vireluna y úsalo dentro de VirtualDJ:">
        <source></source>
        <translation>You have VirtualDJ. Install the Vireluna plugin and use it inside VirtualDJ:</translation>
    </message>
    <message id="el pool en su navegador, y el control desde esta app (cola, Mix now, peticiones al deck).">
        <source></source>
        <translation>the pool in its browser, and control from this app (queue, Mix now, requests to the deck).</translation>
    </message>
    <message id="Bajando el plugin de Vireluna %@…" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Downloading the Vireluna plugin %@…</numerusform>
            <numerusform>Downloading the Vireluna plugin %@…</numerusform>
        </translation>
    </message>
    <message id="Comprobando que el instalador venga firmado por Vireluna…">
        <source></source>
        <translation>Checking that the installer is signed by Vireluna…</translation>
    </message>
    <message id="El plugin ya está en la carpeta de VirtualDJ.">
        <source></source>
        <translation>The plugin is now in VirtualDJ&apos;s folder.</translation>
    </message>
    <message id="Cierra y abre VirtualDJ para cargar el plugin.">
        <source></source>
        <translation>Close and reopen VirtualDJ to load the plugin.</translation>
    </message>
    <message id="Luego abre VirtualDJ y el plugin arranca solo.">
        <source></source>
        <translation>Then open VirtualDJ and the plugin starts by itself.</translation>
    </message>
    <message id="✓ Plugin listo">
        <source></source>
        <translation>✓ Plugin ready</translation>
    </message>
    <message id="VirtualDJ ya usa el plugin %@." numerus="yes">
        <source></source>
        <translation>
            <numerusform>VirtualDJ is already using plugin %@.</numerusform>
            <numerusform>VirtualDJ is already using plugin %@.</numerusform>
        </translation>
    </message>
    <message id="Abre VirtualDJ y el plugin arranca solo.">
        <source></source>
        <translation>Open VirtualDJ and the plugin starts by itself.</translation>
    </message>
    <message id="Actualizar">
        <source></source>
        <translation>Update</translation>
    </message>
    <message id="Instalar plugin">
        <source></source>
        <translation>Install plugin</translation>
    </message>
    <message id="VirtualDJ no está abierto.">
        <source></source>
        <translation>VirtualDJ is not open.</translation>
    </message>
    <message id="✓ Plugin instalado · cierra y abre VirtualDJ">
        <source></source>
        <translation>✓ Plugin installed · close and reopen VirtualDJ</translation>
    </message>
    <message id="Instalando el plugin…">
        <source></source>
        <translation>Installing the plugin…</translation>
    </message>
    <message id="El plugin de Vireluna todavía no contesta. Si no aparece, cierra y abre VirtualDJ.">
        <source></source>
        <translation>The Vireluna plugin is not answering yet. If it does not show up, close and reopen VirtualDJ.</translation>
    </message>
    <message id="El plugin de Vireluna está viejo">
        <source></source>
        <translation>The Vireluna plugin is out of date</translation>
    </message>
    <message id="Sin el plugin de Vireluna">
        <source></source>
        <translation>Without the Vireluna plugin</translation>
    </message>
    <message id="Actualizar plugin">
        <source></source>
        <translation>Update plugin</translation>
    </message>
    <message id="Estado">
        <source></source>
        <translation>Status</translation>
    </message>
    <message id="Versión">
        <source></source>
        <translation>Version</translation>
    </message>
    <message id="VirtualDJ no está en esta computadora">
        <source></source>
        <translation>VirtualDJ is not on this computer</translation>
    </message>
    <message id="No está instalado">
        <source></source>
        <translation>Not installed</translation>
    </message>
    <message id="Hay una versión nueva (%@)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>There is a new version (%@)</numerusform>
            <numerusform>There is a new version (%@)</numerusform>
        </translation>
    </message>
    <message id="✓ Al día">
        <source></source>
        <translation>✓ Up to date</translation>
    </message>
    <message id="%@ en tu computadora" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ on your computer</numerusform>
            <numerusform>%@ on your computer</numerusform>
        </translation>
    </message>
    <message id="instalado en tu computadora">
        <source></source>
        <translation>installed on your computer</translation>
    </message>
    <message id="%@ en VirtualDJ ahora" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ in VirtualDJ now</numerusform>
            <numerusform>%@ in VirtualDJ now</numerusform>
        </translation>
    </message>
    <message id="%@ la más nueva" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ the newest</numerusform>
            <numerusform>%@ the newest</numerusform>
        </translation>
    </message>
    <message id="Actualizar a %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Update to %@</numerusform>
            <numerusform>Update to %@</numerusform>
        </translation>
    </message>
    <message id="Instalar otra vez">
        <source></source>
        <translation>Install again</translation>
    </message>
    <message id="Instalar">
        <source></source>
        <translation>Install</translation>
    </message>
    <message id="Bajando… %lld %" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Downloading… %lld %</numerusform>
            <numerusform>Downloading… %lld %</numerusform>
        </translation>
    </message>
    <message id="Comprobando la firma…">
        <source></source>
        <translation>Checking the signature…</translation>
    </message>
    <message id="Puesto en la carpeta de VirtualDJ">
        <source></source>
        <translation>Placed in VirtualDJ&apos;s folder</translation>
    </message>
    <message id="✓ Listo · reinicia VirtualDJ">
        <source></source>
        <translation>✓ Done · restart VirtualDJ</translation>
    </message>
    <message id="✓ Listo">
        <source></source>
        <translation>✓ Done</translation>
    </message>
    <message id="Cierra y abre VirtualDJ para cargar la Fonarium y la Cinarium.">
        <source></source>
        <translation>Close and reopen VirtualDJ to load the Fonarium and the Cinarium.</translation>
    </message>
    <message id="Algo suena: ciérralo tú.">
        <source></source>
        <translation>Something is playing: close it yourself.</translation>
    </message>
    <message id="Ciérralo tú cuando puedas.">
        <source></source>
        <translation>Close it yourself when you can.</translation>
    </message>
    <message id="El plugin de Vireluna">
        <source></source>
        <translation>The Vireluna plugin</translation>
    </message>
    <message id="para VirtualDJ · versión %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>for VirtualDJ · version %@</numerusform>
            <numerusform>for VirtualDJ · version %@</numerusform>
        </translation>
    </message>
    <message id="Pone el pool de Vireluna dentro del navegador de VirtualDJ: buscas y tocas sin salir de VirtualDJ.">
        <source></source>
        <translation>Puts the Vireluna pool inside VirtualDJ&apos;s browser: you search and play without leaving VirtualDJ.</translation>
    </message>
    <message id="Conecta esta app con VirtualDJ en tu computadora: la cola, Mix now y las peticiones van directo al deck, y ves los decks aquí.">
        <source></source>
        <translation>Connects this app with VirtualDJ on your computer: the queue, Mix now and requests go straight to the deck, and you see the decks here.</translation>
    </message>
    <message id="Esta app lo pone en la carpeta de plugins de VirtualDJ (sin contraseña) y arranca solo cada vez que abres VirtualDJ. No toca tu música ni tu configuración.">
        <source></source>
        <translation>This app puts it into VirtualDJ&apos;s plugin folder (no password needed) and it starts by itself every time you open VirtualDJ. It does not touch your music or your settings.</translation>
    </message>
    <message id="Para verlo en el navegador de VirtualDJ hace falta VirtualDJ PRO. La Fonarium y la Cinarium dentro de VirtualDJ van en un plugin aparte (Ajustes).">
        <source></source>
        <translation>Seeing it in VirtualDJ&apos;s browser needs VirtualDJ PRO. The Fonarium and the Cinarium inside VirtualDJ come in a separate plugin (Settings).</translation>
    </message>
    <message id="Algo está sonando: ciérralo tú cuando termine.">
        <source></source>
        <translation>Something is playing: close it yourself when it ends.</translation>
    </message>
    <message id="Esta app todavía no se actualiza sola: es una versión de prueba.">
        <source></source>
        <translation>This app does not update itself yet: it is a test version.</translation>
    </message>
    <message id="La versión %@ ya está lista: reinicia para ponerla." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Version %@ is ready: restart to put it in place.</numerusform>
            <numerusform>Version %@ is ready: restart to put it in place.</numerusform>
        </translation>
    </message>
    <message id="No pude revisar si hay versión nueva. Prueba más tarde.">
        <source></source>
        <translation>I could not check for a new version. Try later.</translation>
    </message>
    <message id="Estás al día: versión %@." numerus="yes">
        <source></source>
        <translation>
            <numerusform>You are up to date: version %@.</numerusform>
            <numerusform>You are up to date: version %@.</numerusform>
        </translation>
    </message>
    <message id="Hay versión %@ pero no se pudo bajar bien. Lo intento otra vez más tarde." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Version %@ is out, but it could not be downloaded properly. I will try again later.</numerusform>
            <numerusform>Version %@ is out, but it could not be downloaded properly. I will try again later.</numerusform>
        </translation>
    </message>
    <message id="No se pudo poner la versión %@. Sigues con esta; prueba otra vez más tarde." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Version %@ could not be put in place. You keep this one; try again later.</numerusform>
            <numerusform>Version %@ could not be put in place. You keep this one; try again later.</numerusform>
        </translation>
    </message>
    <message id="La versión %@ ya está puesta, pero no se pudo abrir sola: cierra y abre la app." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Version %@ is in place, but it could not open by itself: quit and open the app.</numerusform>
            <numerusform>Version %@ is in place, but it could not open by itself: quit and open the app.</numerusform>
        </translation>
    </message>
    <message id="Versión %@ disponible" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Version %@ available</numerusform>
            <numerusform>Version %@ available</numerusform>
        </translation>
    </message>
    <message id="No se pudo abrir la página de la versión %@: el aviso no trae una dirección web." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Could not open the page of version %@: the notice has no web address.</numerusform>
            <numerusform>Could not open the page of version %@: the notice has no web address.</numerusform>
        </translation>
    </message>
    <message id="No se pudo abrir la página de la versión %@. Ábrela en tu navegador: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Could not open the page of version %@. Open it in your browser: %@</numerusform>
            <numerusform>Could not open the page of version %@. Open it in your browser: %@</numerusform>
        </translation>
    </message>
    <message id="Esta copia no se cambia sola (la instaló el sistema, o su carpeta no se puede escribir): se abre la página para bajar la versión nueva.">
        <source></source>
        <translation>This copy does not replace itself (the system installed it, or its folder cannot be written): the page to download the new version opens.</translation>
    </message>
    <message id="Versión %@ lista · Reiniciar" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Version %@ ready · Restart</numerusform>
            <numerusform>Version %@ ready · Restart</numerusform>
        </translation>
    </message>
    <message id="Se reinicia en un par de segundos. Si no, se pone sola al cerrar la app.">
        <source></source>
        <translation>It restarts in a couple of seconds. If not, it is put in place when you quit the app.</translation>
    </message>
    <message id="Se baja sola, sin cortar lo que suena, y se pone al cerrar la app o al reiniciar desde el aviso.">
        <source></source>
        <translation>It downloads by itself, without cutting what plays, and is put in place when you quit the app or restart from the notice.</translation>
    </message>
    <message id="Te avisa cuando hay versión nueva. Esta copia no se cambia sola: ponla con el paquete de tu sistema o desde la página de descarga.">
        <source></source>
        <translation>It tells you when a new version is out. This copy does not replace itself: install it with your system&apos;s package or from the download page.</translation>
    </message>
    <message id="Pide tu karaoke">
        <source></source>
        <translation>Request your karaoke</translation>
    </message>
    <message id="Pide tu canción">
        <source></source>
        <translation>Request your song</translation>
    </message>
    <message id="Propinas: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Tips: %@</numerusform>
            <numerusform>Tips: %@</numerusform>
        </translation>
    </message>
    <message id="Canción o artista (la palabra karaoke la pone la app)">
        <source></source>
        <translation>Song or artist (the app adds the word karaoke)</translation>
    </message>
    <message id="Canción o artista">
        <source></source>
        <translation>Song or artist</translation>
    </message>
    <message id="Canta: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Singing: %@</numerusform>
            <numerusform>Singing: %@</numerusform>
        </translation>
    </message>
    <message id="Pidió: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Requested by: %@</numerusform>
            <numerusform>Requested by: %@</numerusform>
        </translation>
    </message>
    <message id="A la cola">
        <source></source>
        <translation>To the queue</translation>
    </message>
    <message id="✓ Tocada">
        <source></source>
        <translation>✓ Played</translation>
    </message>
    <message id="🎤 Karaoke de “%@”" numerus="yes">
        <source></source>
        <translation>
            <numerusform>🎤 Karaoke of “%@”</numerusform>
            <numerusform>🎤 Karaoke of “%@”</numerusform>
        </translation>
    </message>
    <message id="%lld del Pool · %lld de la Cinarium · doble clic para tocar, o arrástrala al deck" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld from the Pool · %lld from Cinarium · double-click to play, or drag it to the deck</numerusform>
            <numerusform>%lld from the Pool · %lld from Cinarium · double-click to play, or drag it to the deck</numerusform>
        </translation>
    </message>
    <message id="%lld de la Cinarium · doble clic para tocar, o arrástrala al deck" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld from Cinarium · double-click to play, or drag it to the deck</numerusform>
            <numerusform>%lld from Cinarium · double-click to play, or drag it to the deck</numerusform>
        </translation>
    </message>
    <message id="%lld de la Fonarium · %lld de la Cinarium · %lld del Pool · doble clic para tocar, o arrástrala al deck" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld from Fonarium · %lld from Cinarium · %lld from the Pool · double-click to play, or drag it to the deck</numerusform>
            <numerusform>%lld from Fonarium · %lld from Cinarium · %lld from the Pool · double-click to play, or drag it to the deck</numerusform>
        </translation>
    </message>
    <message id="Nada con “%@”. Prueba con menos palabras." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Nothing for “%@”. Try fewer words.</numerusform>
            <numerusform>Nothing for “%@”. Try fewer words.</numerusform>
        </translation>
    </message>
    <message id="La página del público">
        <source></source>
        <translation>The public page</translation>
    </message>
    <message id="Vacío = «Pídele una canción a DJ …». Puedes poner {dj} donde va tu nombre.">
        <source></source>
        <translation>Empty = “Request a song from DJ …”. You can put {dj} where your name goes.</translation>
    </message>
    <message id="🎵 Recibir música">
        <source></source>
        <translation>🎵 Take song requests</translation>
    </message>
    <message id="🎤 Recibir karaoke">
        <source></source>
        <translation>🎤 Take karaoke requests</translation>
    </message>
    <message id="🕘 Horario de la noche">
        <source></source>
        <translation>🕘 Tonight&apos;s schedule</translation>
    </message>
    <message id="Termina a las">
        <source></source>
        <translation>Ends at</translation>
    </message>
    <message id="Empieza a las (opcional)">
        <source></source>
        <translation>Starts at (optional)</translation>
    </message>
    <message id="Si la hora de cierre ya pasó hoy, es la de mañana (12:00 am = medianoche). Al llegar, las peticiones se cierran solas.">
        <source></source>
        <translation>If the closing time has already passed today, it is tomorrow&apos;s (12:00 am = midnight). When it comes, requests close by themselves.</translation>
    </message>
    <message id="Minutos por turno de karaoke">
        <source></source>
        <translation>Minutes per karaoke turn</translation>
    </message>
    <message id="Minutos por canción pedida">
        <source></source>
        <translation>Minutes per requested song</translation>
    </message>
    <message id="Minutos de margen antes del cierre">
        <source></source>
        <translation>Minutes of margin before closing</translation>
    </message>
    <message id="Al llenarse, cerrar también la música">
        <source></source>
        <translation>When full, close song requests too</translation>
    </message>
    <message id="Con estos números el sistema calcula cuánto falta para que pase toda la fila: los karaokes en cola × los minutos de cada turno (con el cambio de cantante) + las canciones × sus minutos. Cuando la fila llega a la hora de cierre menos el margen, la página dice «La lista de karaoke está llena por esta noche»; 30 min antes, «¡Últimos turnos!».">
        <source></source>
        <translation>With these numbers the system works out how long the whole queue takes: queued karaoke turns × the minutes of each turn (singer change included) + songs × their minutes. When the queue reaches closing time minus the margin, the page says “The karaoke list is full for tonight”; 30 min before, “Last turns!”.</translation>
    </message>
    <message id="💸 Propinas">
        <source></source>
        <translation>💸 Tips</translation>
    </message>
    <message id="Enseñar propinas en la página">
        <source></source>
        <translation>Show tips on the page</translation>
    </message>
    <message id="Correo de tu cuenta PayPal">
        <source></source>
        <translation>Your PayPal account&apos;s e-mail</translation>
    </message>
    <message id="ATH Móvil (teléfono o tu nombre de ATH Business)">
        <source></source>
        <translation>ATH Móvil (phone or your ATH Business name)</translation>
    </message>
    <message id="ATH Móvil: la página enseña tu número con «Copiar» y el cliente te avisa cuánto envió y su nombre en ATH. Llega «pendiente»: la verificas tú con ✓ (hasta entonces no sube ni cuenta).">
        <source></source>
        <translation>ATH Móvil: the page shows your number with “Copy” and the customer tells you how much they sent and their ATH name. It arrives “pending”: you verify it with ✓ (until then it does not move the request up or count in your tips).</translation>
    </message>
    <message id="Minutos para verificar ATH">
        <source></source>
        <translation>Minutes to verify ATH</translation>
    </message>
    <message id="Pasado ese tiempo queda «sin verificar» (no cuenta), pero todavía la puedes verificar.">
        <source></source>
        <translation>After that it stays “unverified” (it does not count), but you can still verify it.</translation>
    </message>
    <message id="Montos sugeridos">
        <source></source>
        <translation>Suggested amounts</translation>
    </message>
    <message id="Permitir que escojan otro monto">
        <source></source>
        <translation>Let them choose another amount</translation>
    </message>
    <message id="Petición con propina">
        <source></source>
        <translation>Request with a tip</translation>
    </message>
    <message id="No">
        <source></source>
        <translation>No</translation>
    </message>
    <message id="Con propina va primero">
        <source></source>
        <translation>With a tip goes first</translation>
    </message>
    <message id="Solo con propina">
        <source></source>
        <translation>Only with a tip</translation>
    </message>
    <message id="Modo">
        <source></source>
        <translation>Mode</translation>
    </message>
    <message id="Mínimo">
        <source></source>
        <translation>Minimum</translation>
    </message>
    <message id="⚠︎ Sin PayPal verificado no se puede exigir: queda como «No».">
        <source></source>
        <translation>⚠︎ Without a verified PayPal it cannot be required: it works as “No”.</translation>
    </message>
    <message id="En esta computadora">
        <source></source>
        <translation>On this computer</translation>
    </message>
    <message id="Enseñar el QR en la pantalla externa">
        <source></source>
        <translation>Show the QR on the external screen</translation>
    </message>
    <message id="🎤 Modo karaoke">
        <source></source>
        <translation>🎤 Karaoke mode</translation>
    </message>
    <message id="Callar">
        <source></source>
        <translation>Stop talking</translation>
    </message>
    <message id="Pídele una canción a %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Request a song from %@</numerusform>
            <numerusform>Request a song from %@</numerusform>
        </translation>
    </message>
    <message id="El monto sugerido %lld no es un número (escríbelo como 5 o 7,50)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Suggested amount %lld is not a number (write it like 5 or 7.50).</numerusform>
            <numerusform>Suggested amount %lld is not a number (write it like 5 or 7.50).</numerusform>
        </translation>
    </message>
    <message id="El mínimo no es un número (escríbelo como 5 o 7,50, sin espacios).">
        <source></source>
        <translation>The minimum is not a number (write it like 5 or 7.50, without spaces).</translation>
    </message>
    <message id="Configuración de peticiones guardada.">
        <source></source>
        <translation>Request settings saved.</translation>
    </message>
    <message id="Para pedir hay que dejar la propina mínima por PayPal (verificada).">
        <source></source>
        <translation>To request, people must leave the minimum tip through PayPal (verified).</translation>
    </message>
    <message id="La que trae propina sube al 2º lugar (nunca delante de lo que suena). Varias propinas van en el orden en que llegó cada propina, no por monto, y se intercalan con la fila normal: una con propina, una normal. La 2ª propina de una misma persona va después de las de los demás. En karaoke solo adelanta dentro de su ronda.">
        <source></source>
        <translation>A request with a tip moves up to 2nd place (never ahead of what is playing). Several tips go in the order each tip arrived, not by amount, and alternate with the normal queue: one with a tip, one normal. A person&apos;s 2nd tip goes after everyone else&apos;s. In karaoke it only moves ahead within its round.</translation>
    </message>
    <message id="El público paga con PayPal y el dinero va directo a tu cuenta. Aquí te sale cada propina, verificada.">
        <source></source>
        <translation>The public pays with PayPal and the money goes straight to your account. Each tip shows here, verified.</translation>
    </message>
    <message id="PayPal sin verificar por ahora: el botón abre PayPal con tu correo, pero aquí no te sale la propina.">
        <source></source>
        <translation>PayPal not verified for now: the button opens PayPal with your e-mail, but tips do not show here.</translation>
    </message>
    <message id="Voz: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Voice: %@</numerusform>
            <numerusform>Voice: %@</numerusform>
        </translation>
    </message>
    <message id="Tu negocio se está conectando">
        <source></source>
        <translation>Your business is connecting</translation>
    </message>
    <message id="No se pudo abrir esta página">
        <source></source>
        <translation>This page could not be opened</translation>
    </message>
    <message id="Vuelve a intentar en un rato.">
        <source></source>
        <translation>Try again in a while.</translation>
    </message>
    <message id="Reintentar">
        <source></source>
        <translation>Try again</translation>
    </message>
    <message id="Elegir imágenes">
        <source></source>
        <translation>Choose images</translation>
    </message>
    <message id="Flyer guardado en Descargas">
        <source></source>
        <translation>Flyer saved in Downloads</translation>
    </message>
    <message id="No se pudo enviar (error %lld)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Couldn&apos;t send it (error %lld).</numerusform>
            <numerusform>Couldn&apos;t send it (error %lld).</numerusform>
        </translation>
    </message>
    <message id="La app se cerró sola la última vez">
        <source></source>
        <translation>The app closed by itself last time</translation>
    </message>
    <message id="¿Mandar el informe a Vireluna? Lleva las últimas acciones de la app y el informe de fallo de la app, con tu usuario y tu computadora. Nunca tu música ni tus contraseñas.">
        <source></source>
        <translation>Send the report to Vireluna? It carries the app&apos;s last actions and the app&apos;s crash report, with your user and your computer. Never your music or your passwords.</translation>
    </message>
    <message id="Mandar el informe">
        <source></source>
        <translation>Send the report</translation>
    </message>
    <message id="Enviar comentarios">
        <source></source>
        <translation>Send feedback</translation>
    </message>
    <message id="Los mensajes los lee Marisol, del equipo de Vireluna.">
        <source></source>
        <translation>Marisol, of the Vireluna team, reads the messages.</translation>
    </message>
    <message id="Si algo no funciona, dinos qué estabas haciendo; si se te ocurre algo que le falta al programa, cuéntanos.">
        <source></source>
        <translation>If something doesn&apos;t work, tell us what you were doing; if you think of something the program lacks, tell us.</translation>
    </message>
    <message id="🐞 Algo no funciona">
        <source></source>
        <translation>🐞 Something doesn&apos;t work</translation>
    </message>
    <message id="💡 Tengo una idea">
        <source></source>
        <translation>💡 I have an idea</translation>
    </message>
    <message id="💬 Otro">
        <source></source>
        <translation>💬 Other</translation>
    </message>
    <message id="Se envía con tu usuario y la versión del programa, para poder ayudarte.">
        <source></source>
        <translation>It is sent with your user and the program&apos;s version, so we can help you.</translation>
    </message>
    <message id="Enviar">
        <source></source>
        <translation>Send</translation>
    </message>
    <message id="¡Gracias! Lo recibimos.">
        <source></source>
        <translation>Thank you! We got it.</translation>
    </message>
    <message id="No se pudo enviar (error %lld). Prueba otra vez." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Couldn&apos;t send it (error %lld). Try again.</numerusform>
            <numerusform>Couldn&apos;t send it (error %lld). Try again.</numerusform>
        </translation>
    </message>
    <message id="Enviar informe a Vireluna">
        <source></source>
        <translation>Send a report to Vireluna</translation>
    </message>
    <message id="El programa revisa el motor de la Fonarium y la Cinarium, hace una búsqueda de prueba y mira tus plugins de VirtualDJ. Nos llega con tu usuario para poder ayudarte. No incluye tu música ni tus contraseñas.">
        <source></source>
        <translation>The program checks the engine of the Fonarium and the Cinarium, runs a test search and looks at your VirtualDJ plugins. It reaches us with your user so we can help you. It does not include your music or your passwords.</translation>
    </message>
    <message id="Opcional: cuéntanos qué estabas haciendo cuando falló.">
        <source></source>
        <translation>Optional: tell us what you were doing when it failed.</translation>
    </message>
    <message id="Revisando… (hasta un minuto)">
        <source></source>
        <translation>Checking… (up to a minute)</translation>
    </message>
    <message id="Enviar informe">
        <source></source>
        <translation>Send report</translation>
    </message>
    <message id="Informe enviado. Te escribimos pronto.">
        <source></source>
        <translation>Report sent. We&apos;ll write to you soon.</translation>
    </message>
    <message id="Informe enviado. ¡Gracias! Lo revisamos.">
        <source></source>
        <translation>Report sent. Thank you! We&apos;ll look into it.</translation>
    </message>
    <message id="No se pudo enviar el informe (error %lld). Se vuelve a preguntar la próxima vez." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Couldn&apos;t send the report (error %lld). You&apos;ll be asked again next time.</numerusform>
            <numerusform>Couldn&apos;t send the report (error %lld). You&apos;ll be asked again next time.</numerusform>
        </translation>
    </message>
    <message id="Sin conexión con el servicio.">
        <source></source>
        <translation>No connection to the service.</translation>
    </message>
    <message id="No se pudo actualizar (error %lld)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Could not refresh (error %lld).</numerusform>
            <numerusform>Could not refresh (error %lld).</numerusform>
        </translation>
    </message>
    <message id="Nada que enseñar.">
        <source></source>
        <translation>Nothing to show.</translation>
    </message>
    <message id="No está sonando ninguna lista. Pon a sonar la que quieras y vuelve a escogerla.">
        <source></source>
        <translation>No list is playing. Play the one you want and choose it again.</translation>
    </message>
    <message id="Lo que sonaba">
        <source></source>
        <translation>What was playing</translation>
    </message>
    <message id="«%@» no tiene temas que se puedan tocar ahora." numerus="yes">
        <source></source>
        <translation>
            <numerusform>“%@” has no tracks that can be played now.</numerusform>
            <numerusform>“%@” has no tracks that can be played now.</numerusform>
        </translation>
    </message>
    <message id="Relleno · %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Filler · %@</numerusform>
            <numerusform>Filler · %@</numerusform>
        </translation>
    </message>
    <message id="ninguna en español">
        <source></source>
        <translation>none in Spanish</translation>
    </message>
    <message id="buscando…">
        <source></source>
        <translation>looking…</translation>
    </message>
    <message id="El programa va a la Papelera. La música que bajaste se queda en tus carpetas.">
        <source></source>
        <translation>The program goes to the Trash. The music you downloaded stays in your folders.</translation>
    </message>
    <message id="El programa se queda: lo instaló el sistema y se quita con el gestor de paquetes de tu sistema. La música que bajaste se queda en tus carpetas.">
        <source></source>
        <translation>The program stays: the system installed it, and your system&apos;s package manager removes it. The music you downloaded stays in your folders.</translation>
    </message>
    <message id="El programa se queda: esta copia no se quita sola. Para quitarla, borra %@ (o la carpeta donde se compiló). La música que bajaste se queda en tus carpetas." numerus="yes">
        <source></source>
        <translation>
            <numerusform>The program stays: this copy cannot remove itself. To remove it, delete %@ (or the folder it was built in). The music you downloaded stays in your folders.</numerusform>
            <numerusform>The program stays: this copy cannot remove itself. To remove it, delete %@ (or the folder it was built in). The music you downloaded stays in your folders.</numerusform>
        </translation>
    </message>
    <message id="El programa (%@) no pudo ir a la Papelera: bórralo tú." numerus="yes">
        <source></source>
        <translation>
            <numerusform>The program (%@) could not go to the Trash: delete it yourself.</numerusform>
            <numerusform>The program (%@) could not go to the Trash: delete it yourself.</numerusform>
        </translation>
    </message>
    <message id="El programa se queda: quítalo con el gestor de paquetes de tu sistema.">
        <source></source>
        <translation>The program stays: remove it with your system&apos;s package manager.</translation>
    </message>
    <message id="El programa se queda: para quitarlo, borra %@ (o la carpeta donde se compiló)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>The program stays: to remove it, delete %@ (or the folder it was built in).</numerusform>
            <numerusform>The program stays: to remove it, delete %@ (or the folder it was built in).</numerusform>
        </translation>
    </message>
    <message id="%@ no pudo ir a la Papelera: bórralo tú." numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ could not go to the Trash: delete it yourself.</numerusform>
            <numerusform>%@ could not go to the Trash: delete it yourself.</numerusform>
        </translation>
    </message>
    <message id="Desinstalar Vireluna">
        <source></source>
        <translation>Uninstall Vireluna</translation>
    </message>
    <message id="Quitar también los plugins de Vireluna en VirtualDJ (Palcoral, Fonarium y Cinarium)">
        <source></source>
        <translation>Also remove Vireluna&apos;s plugins in VirtualDJ (Palcoral, Fonarium and Cinarium)</translation>
    </message>
    <message id="Y el motor de la Fonarium y la Cinarium">
        <source></source>
        <translation>And the Fonarium and Cinarium engine</translation>
    </message>
    <message id="Esto se queda en tu computadora">
        <source></source>
        <translation>This stays on your computer</translation>
    </message>
    <message id="La app se cierra ahora.">
        <source></source>
        <translation>The app closes now.</translation>
    </message>
    <message id="Cerrar la app">
        <source></source>
        <translation>Close the app</translation>
    </message>
    <message id="No se pudo hacer (error %lld)." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Could not do it (error %lld).</numerusform>
            <numerusform>Could not do it (error %lld).</numerusform>
        </translation>
    </message>
    <message id="Sí">
        <source></source>
        <translation>Yes</translation>
    </message>
    <message id="Acceso completo gratis por estos días. Al vencer vuelve solo a su cuenta gratis.">
        <source></source>
        <translation>Full access for free for these days. When they run out the account goes back to free on its own.</translation>
    </message>
    <message id="Días:">
        <source></source>
        <translation>Days:</translation>
    </message>
    <message id="Regalar">
        <source></source>
        <translation>Give</translation>
    </message>
    <message id="Correo">
        <source></source>
        <translation>E-mail</translation>
    </message>
    <message id="Teléfono">
        <source></source>
        <translation>Phone</translation>
    </message>
    <message id="Computadoras extra (además de la suya)">
        <source></source>
        <translation>Extra computers (besides their own)</translation>
    </message>
    <message id="Le sale dentro de su programa.">
        <source></source>
        <translation>It shows up inside their app.</translation>
    </message>
    <message id="🔑 Enviar enlace para cambiar contraseña">
        <source></source>
        <translation>🔑 Send a password change link</translation>
    </message>
    <message id="💬 Escribirle">
        <source></source>
        <translation>💬 Write to them</translation>
    </message>
    <message id="Darle el pase de fin de semana">
        <source></source>
        <translation>Give the weekend pass</translation>
    </message>
    <message id="💳 Enviar enlace de PayPal">
        <source></source>
        <translation>💳 Send a PayPal link</translation>
    </message>
    <message id="🔓 Quitar suspensión">
        <source></source>
        <translation>🔓 Lift the suspension</translation>
    </message>
    <message id="🎟 Regalar días">
        <source></source>
        <translation>🎟 Give days</translation>
    </message>
    <message id="✏️ Cuenta">
        <source></source>
        <translation>✏️ Account</translation>
    </message>
    <message id="WhatsApp">
        <source></source>
        <translation>WhatsApp</translation>
    </message>
    <message id="Ninguna conectada.">
        <source></source>
        <translation>None connected.</translation>
    </message>
    <message id="Cobros">
        <source></source>
        <translation>Payments</translation>
    </message>
    <message id="Sus comentarios">
        <source></source>
        <translation>Their comments</translation>
    </message>
    <message id="Mensajes que le mandamos">
        <source></source>
        <translation>Messages we sent them</translation>
    </message>
    <message id="Lo que se hizo desde el admin">
        <source></source>
        <translation>What was done from the admin</translation>
    </message>
    <message id="Últimas descargas">
        <source></source>
        <translation>Latest downloads</translation>
    </message>
    <message id="Enlace de PayPal enviado el %@." numerus="yes">
        <source></source>
        <translation>
            <numerusform>PayPal link sent on %@.</numerusform>
            <numerusform>PayPal link sent on %@.</numerusform>
        </translation>
    </message>
    <message id="Computadoras (%lld de %@)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Computers (%lld of %@)</numerusform>
            <numerusform>Computers (%lld of %@)</numerusform>
        </translation>
    </message>
    <message id="Desconectar">
        <source></source>
        <translation>Disconnect</translation>
    </message>
    <message id="Nombre, usuario, correo o teléfono">
        <source></source>
        <translation>Name, user name, e-mail or phone</translation>
    </message>
    <message id="%lld DJs" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld DJs</numerusform>
            <numerusform>%lld DJs</numerusform>
        </translation>
    </message>
    <message id="De pago">
        <source></source>
        <translation>Paying</translation>
    </message>
    <message id="Con el pase">
        <source></source>
        <translation>With the pass</translation>
    </message>
    <message id="Gratis">
        <source></source>
        <translation>Free</translation>
    </message>
    <message id="Sin nivel">
        <source></source>
        <translation>No level</translation>
    </message>
    <message id="Cuentas nuevas por semana">
        <source></source>
        <translation>New accounts per week</translation>
    </message>
    <message id="Últimos cobros">
        <source></source>
        <translation>Latest charges</translation>
    </message>
    <message id="Fallidos y devueltos (30 días)">
        <source></source>
        <translation>Failed and refunded (30 days)</translation>
    </message>
    <message id="Lo que Stripe rechazó o bloqueó (30 días)">
        <source></source>
        <translation>What Stripe refused or blocked (30 days)</translation>
    </message>
    <message id="%@ cobros · %@ DJs" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ charges · %@ DJs</numerusform>
            <numerusform>%@ charges · %@ DJs</numerusform>
        </translation>
    </message>
    <message id="%@ cobros fallidos · %@ bloqueados por Stripe. %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ failed charges · %@ blocked by Stripe. %@</numerusform>
            <numerusform>%@ failed charges · %@ blocked by Stripe. %@</numerusform>
        </translation>
    </message>
    <message id="%@ (%lld)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ (%lld)</numerusform>
            <numerusform>%@ (%lld)</numerusform>
        </translation>
    </message>
    <message id="1 nuevo">
        <source></source>
        <translation>1 new</translation>
    </message>
    <message id="1 canción">
        <source></source>
        <translation>1 song</translation>
    </message>
    <message id="1 pista">
        <source></source>
        <translation>1 track</translation>
    </message>
    <message id="No se pudo cargar · Reintentar">
        <source></source>
        <translation>Couldn&apos;t load · Retry</translation>
    </message>
    <message id="lateral">
        <source></source>
        <translation>sideview</translation>
    </message>
    <message id="1 tema · suena la Fonarium · ábrelo (›) para sus versiones del Pool y el video">
        <source></source>
        <translation>1 track · plays from the Fonarium · open it (›) for its Pool versions and the video</translation>
    </message>
    <message id="Abiertas · se cierran solas a las %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Open · they close by themselves at %@</numerusform>
            <numerusform>Open · they close by themselves at %@</numerusform>
        </translation>
    </message>
    <message id="Abiertas · sin hora de cierre">
        <source></source>
        <translation>Open · no closing time</translation>
    </message>
    <message id="Abiertas">
        <source></source>
        <translation>Open</translation>
    </message>
    <message id="Cerradas: quien abra la dirección ve «El DJ no está recibiendo peticiones ahora».">
        <source></source>
        <translation>Closed: whoever opens the address sees “The DJ is not taking requests right now”.</translation>
    </message>
    <message id="El público escanea el QR, escoge Música o Karaoke, busca la canción y te llega aquí. No necesita cuenta.">
        <source></source>
        <translation>The audience scans the QR, picks Music or Karaoke, looks up the song and it reaches you here. No account needed.</translation>
    </message>
    <message id="Recibir peticiones">
        <source></source>
        <translation>Take requests</translation>
    </message>
    <message id="🎤 %@ karaokes de tu disco salen primero en la página del público." numerus="yes">
        <source></source>
        <translation>
            <numerusform>🎤 %@ karaokes from your disk come first on the audience page.</numerusform>
            <numerusform>🎤 %@ karaokes from your disk come first on the audience page.</numerusform>
        </translation>
    </message>
    <message id="Copiar">
        <source></source>
        <translation>Copy</translation>
    </message>
    <message id="Abrir">
        <source></source>
        <translation>Open</translation>
    </message>
    <message id="Configuración de peticiones…">
        <source></source>
        <translation>Request settings…</translation>
    </message>
    <message id="Mi tarjeta">
        <source></source>
        <translation>My card</translation>
    </message>
    <message id="Tu página de DJ con tu QR: dónde te encuentran, contratación, contacto y peticiones cuando estás en vivo">
        <source></source>
        <translation>Your DJ page with your QR: where to find you, bookings, contact and requests while you are live</translation>
    </message>
    <message id="Los karaokes del Pool vuelven el 7 de octubre: hasta entonces el público escoge la canción y tú buscas la pista con «Buscar».">
        <source></source>
        <translation>The Pool’s karaokes come back on October 7: until then the audience picks the song and you find the track with “Search”.</translation>
    </message>
    <message id="Vaciar la lista…">
        <source></source>
        <translation>Empty the list…</translation>
    </message>
    <message id="Fila: %@ · termina ≈ %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Queue: %@ · ends ≈ %@</numerusform>
            <numerusform>Queue: %@ · ends ≈ %@</numerusform>
        </translation>
    </message>
    <message id="Fila: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Queue: %@</numerusform>
            <numerusform>Queue: %@</numerusform>
        </translation>
    </message>
    <message id="🎤 Lista de karaoke cerrada por ti.">
        <source></source>
        <translation>🎤 Karaoke list closed by you.</translation>
    </message>
    <message id="🎤 Lista de karaoke llena: ya no se aceptan más karaokes ni música.">
        <source></source>
        <translation>🎤 Karaoke list full: no more karaokes or music are taken.</translation>
    </message>
    <message id="🎤 Lista de karaoke llena: ya no se aceptan más karaokes.">
        <source></source>
        <translation>🎤 Karaoke list full: no more karaokes are taken.</translation>
    </message>
    <message id="🎤 Últimos turnos de la noche (el público lo ve).">
        <source></source>
        <translation>🎤 Last turns of the night (the audience sees it).</translation>
    </message>
    <message id="⚠︎ 1 persona no cantaría si no alcanza: %@. Las primeras de cada quien ya van antes que las segundas." numerus="yes">
        <source></source>
        <translation>
            <numerusform>⚠︎ 1 person would not sing if time runs out: %@. Everyone’s first turns already go before their second ones.</numerusform>
            <numerusform>⚠︎ 1 person would not sing if time runs out: %@. Everyone’s first turns already go before their second ones.</numerusform>
        </translation>
    </message>
    <message id="⚠︎ %lld personas no cantarían si no alcanza: %@. Las primeras de cada quien ya van antes que las segundas." numerus="yes">
        <source></source>
        <translation>
            <numerusform>⚠︎ %lld person would not sing if time runs out: %@. Everyone’s first turns already go before their second ones.</numerusform>
            <numerusform>⚠︎ %lld people would not sing if time runs out: %@. Everyone’s first turns already go before their second ones.</numerusform>
        </translation>
    </message>
    <message id="· cierre %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>· closes %@</numerusform>
            <numerusform>· closes %@</numerusform>
        </translation>
    </message>
    <message id="Seguir aceptando">
        <source></source>
        <translation>Keep taking</translation>
    </message>
    <message id="Aceptar karaokes aunque la fila pase del cierre">
        <source></source>
        <translation>Take karaokes even if the queue runs past closing</translation>
    </message>
    <message id="Cerrar ya">
        <source></source>
        <translation>Close now</translation>
    </message>
    <message id="No aceptar más karaokes desde ya">
        <source></source>
        <translation>Take no more karaokes from now on</translation>
    </message>
    <message id="Automático">
        <source></source>
        <translation>Automatic</translation>
    </message>
    <message id="Que decida el horario">
        <source></source>
        <translation>Let the schedule decide</translation>
    </message>
    <message id="Pon la hora de cierre en Configuración para que se llene sola.">
        <source></source>
        <translation>Set the closing time in Settings so it fills up by itself.</translation>
    </message>
    <message id="Ahora canta: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Now singing: %@</numerusform>
            <numerusform>Now singing: %@</numerusform>
        </translation>
    </message>
    <message id="Le toca a: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>It&apos;s %@&apos;s turn</numerusform>
            <numerusform>It&apos;s %@&apos;s turn</numerusform>
        </translation>
    </message>
    <message id="Próximo: %@ — %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Next: %@ — %@</numerusform>
            <numerusform>Next: %@ — %@</numerusform>
        </translation>
    </message>
    <message id="Poner">
        <source></source>
        <translation>Play</translation>
    </message>
    <message id="Buscar pista">
        <source></source>
        <translation>Find track</translation>
    </message>
    <message id="✓ Terminó · pasar al próximo">
        <source></source>
        <translation>✓ Done · on to the next</translation>
    </message>
    <message id="✓ Terminó">
        <source></source>
        <translation>✓ Done</translation>
    </message>
    <message id="💸 Propinas · esta noche %@ · %lld de ATH por verificar" numerus="yes">
        <source></source>
        <translation>
            <numerusform>💸 Tips · tonight %@ · %lld ATH to verify</numerusform>
            <numerusform>💸 Tips · tonight %@ · %lld ATH to verify</numerusform>
        </translation>
    </message>
    <message id="💸 Propinas · esta noche %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>💸 Tips · tonight %@</numerusform>
            <numerusform>💸 Tips · tonight %@</numerusform>
        </translation>
    </message>
    <message id="Todavía no hay propinas. Salen en la página del QR, debajo de la petición.">
        <source></source>
        <translation>No tips yet. They are offered on the QR page, below the request.</translation>
    </message>
    <message id="ATH Móvil no se puede verificar solo: el cliente te avisa cuánto envió y su nombre en ATH; búscala en tu app de ATH y dale ✓ Verificado (hasta entonces no sube ni cuenta).">
        <source></source>
        <translation>ATH Móvil cannot be verified by itself: the customer tells you how much they sent and their ATH name; find it in your ATH app and press ✓ Verified (until then it does not move the request up or count in your tips).</translation>
    </message>
    <message id="“%@”" numerus="yes">
        <source></source>
        <translation>
            <numerusform>“%@”</numerusform>
            <numerusform>“%@”</numerusform>
        </translation>
    </message>
    <message id="por ATH Móvil · ¿te llegó? (sin verificar: no cuenta)">
        <source></source>
        <translation>via ATH Móvil · did it arrive? (not verified: does not count)</translation>
    </message>
    <message id="por ATH Móvil · ¿te llegó?">
        <source></source>
        <translation>via ATH Móvil · did it arrive?</translation>
    </message>
    <message id="✓ Verificado">
        <source></source>
        <translation>✓ Verified</translation>
    </message>
    <message id="✗ No llegó">
        <source></source>
        <translation>✗ Didn’t arrive</translation>
    </message>
    <message id="no llegó">
        <source></source>
        <translation>didn’t arrive</translation>
    </message>
    <message id="ATH verificada por ti">
        <source></source>
        <translation>ATH verified by you</translation>
    </message>
    <message id="verificada por PayPal">
        <source></source>
        <translation>verified by PayPal</translation>
    </message>
    <message id="Nuevas · %lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform>New · %lld</numerusform>
            <numerusform>New · %lld</numerusform>
        </translation>
    </message>
    <message id="Todos los karaokes a la cola">
        <source></source>
        <translation>All karaokes to the queue</translation>
    </message>
    <message id="Entran por turnos: uno por persona en cada ronda">
        <source></source>
        <translation>They go in by turns: one per person each round</translation>
    </message>
    <message id="Todavía no hay peticiones. Llegan aquí solas.">
        <source></source>
        <translation>No requests yet. They arrive here by themselves.</translation>
    </message>
    <message id="No hay peticiones nuevas.">
        <source></source>
        <translation>No new requests.</translation>
    </message>
    <message id="🎤 Karaoke · por turnos">
        <source></source>
        <translation>🎤 Karaoke · by turns</translation>
    </message>
    <message id="En cola · %lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Queued · %lld</numerusform>
            <numerusform>Queued · %lld</numerusform>
        </translation>
    </message>
    <message id="La cola está vacía. Pasa aquí las que vas a tocar con «A la cola».">
        <source></source>
        <translation>The queue is empty. Move here the ones you will play with “To the queue”.</translation>
    </message>
    <message id="Tocadas y descartadas · %lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Played and discarded · %lld</numerusform>
            <numerusform>Played and discarded · %lld</numerusform>
        </translation>
    </message>
    <message id="Quitar las atendidas">
        <source></source>
        <translation>Remove the attended</translation>
    </message>
    <message id="¿Vaciar la lista de peticiones?">
        <source></source>
        <translation>Empty the request list?</translation>
    </message>
    <message id="Se borran todas, también las nuevas y la cola. Úsalo al empezar otro evento.">
        <source></source>
        <translation>All are deleted, the new ones and the queue too. Use it when starting another event.</translation>
    </message>
    <message id="💸 %@ · ¿te llegó? (sin verificar)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>💸 %@ · did you get it? (not verified)</numerusform>
            <numerusform>💸 %@ · did you get it? (not verified)</numerusform>
        </translation>
    </message>
    <message id="💸 %@ · ¿te llegó?" numerus="yes">
        <source></source>
        <translation>
            <numerusform>💸 %@ · did you get it?</numerusform>
            <numerusform>💸 %@ · did you get it?</numerusform>
        </translation>
    </message>
    <message id="✓">
        <source></source>
        <translation>✓</translation>
    </message>
    <message id="Ya la vi en mi ATH: cuenta desde ahora y sube">
        <source></source>
        <translation>I saw it in my ATH: it counts from now and rises</translation>
    </message>
    <message id="✗">
        <source></source>
        <translation>✗</translation>
    </message>
    <message id="No llegó: se descarta y la petición sigue normal">
        <source></source>
        <translation>It didn’t arrive: it is dropped and the request goes on as usual</translation>
    </message>
    <message id="Tocada">
        <source></source>
        <translation>Played</translation>
    </message>
    <message id="Devolver">
        <source></source>
        <translation>Put back</translation>
    </message>
    <message id="🎤 Karaoke">
        <source></source>
        <translation>🎤 Karaoke</translation>
    </message>
    <message id="🎵 Música">
        <source></source>
        <translation>🎵 Music</translation>
    </message>
    <message id="💸 %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>💸 %@</numerusform>
            <numerusform>💸 %@</numerusform>
        </translation>
    </message>
    <message id="escrita a mano">
        <source></source>
        <translation>typed by hand</translation>
    </message>
    <message id="⚠︎ busca la clean">
        <source></source>
        <translation>⚠︎ find the clean one</translation>
    </message>
    <message id="· %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>· %@</numerusform>
            <numerusform>· %@</numerusform>
        </translation>
    </message>
    <message id="Descartada">
        <source></source>
        <translation>Discarded</translation>
    </message>
    <message id="Subir en la cola">
        <source></source>
        <translation>Move up the queue</translation>
    </message>
    <message id="Bajar en la cola">
        <source></source>
        <translation>Move down the queue</translation>
    </message>
    <message id="Tocar (doble clic en la fila también)">
        <source></source>
        <translation>Play (double-clicking the row too)</translation>
    </message>
    <message id="Buscar la pista de karaoke">
        <source></source>
        <translation>Find the karaoke track</translation>
    </message>
    <message id="Buscarla en el Pool, la Fonarium y la Cinarium">
        <source></source>
        <translation>Look for it in the Pool, the Fonarium and the Cinarium</translation>
    </message>
    <message id="Descartar">
        <source></source>
        <translation>Discard</translation>
    </message>
    <message id="Volver a ponerla como nueva">
        <source></source>
        <translation>Make it new again</translation>
    </message>
    <message id="%lld votos" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld vote</numerusform>
            <numerusform>%lld votes</numerusform>
        </translation>
    </message>
    <message id="Buscar…">
        <source></source>
        <translation>Search…</translation>
    </message>
    <message id="Devolver a nuevas">
        <source></source>
        <translation>Back to new</translation>
    </message>
    <message id="Copiar «%@»" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Copy “%@”</numerusform>
            <numerusform>Copy “%@”</numerusform>
        </translation>
    </message>
    <message id="El servicio no lo hizo.">
        <source></source>
        <translation>The service didn&apos;t do it.</translation>
    </message>
    <message id="Volver a enseñarlo">
        <source></source>
        <translation>Show it again</translation>
    </message>
    <message id="Esconderlo">
        <source></source>
        <translation>Hide it</translation>
    </message>
    <message id="Les sale a todos los DJs en «Anuncios», en el programa y en la web.">
        <source></source>
        <translation>Every DJ sees it under “Announcements”, in the app and on the web.</translation>
    </message>
    <message id="Nuevo anuncio">
        <source></source>
        <translation>New announcement</translation>
    </message>
    <message id="Publicar para todos">
        <source></source>
        <translation>Publish for everyone</translation>
    </message>
    <message id="Faltan el título y el texto (3 letras o más cada uno).">
        <source></source>
        <translation>The title and the text are missing (3 letters or more each).</translation>
    </message>
    <message id="Falta el título (3 letras o más).">
        <source></source>
        <translation>The title is missing (3 letters or more).</translation>
    </message>
    <message id="Falta el texto (3 letras o más).">
        <source></source>
        <translation>The text is missing (3 letters or more).</translation>
    </message>
    <message id="¿Publicarlo para todos los DJs?">
        <source></source>
        <translation>Publish it for every DJ?</translation>
    </message>
    <message id="Publicar">
        <source></source>
        <translation>Publish</translation>
    </message>
    <message id="Listo.">
        <source></source>
        <translation>Done.</translation>
    </message>
    <message id="Todo lo que se hizo desde el admin y lo que pasó con los cobros.">
        <source></source>
        <translation>Everything done from the admin and what happened with payments.</translation>
    </message>
    <message id="Desde el admin">
        <source></source>
        <translation>From the admin</translation>
    </message>
    <message id="Cuándo">
        <source></source>
        <translation>When</translation>
    </message>
    <message id="Quién">
        <source></source>
        <translation>Who</translation>
    </message>
    <message id="Qué">
        <source></source>
        <translation>What</translation>
    </message>
    <message id="DJ">
        <source></source>
        <translation>DJ</translation>
    </message>
    <message id="Detalle">
        <source></source>
        <translation>Detail</translation>
    </message>
    <message id="Cobros (suspensiones, PayPal, Stripe)">
        <source></source>
        <translation>Payments (suspensions, PayPal, Stripe)</translation>
    </message>
    <message id="↩ Responder">
        <source></source>
        <translation>↩ Reply</translation>
    </message>
    <message id="Ver su cuenta">
        <source></source>
        <translation>View account</translation>
    </message>
    <message id="Ver informe">
        <source></source>
        <translation>View report</translation>
    </message>
    <message id="✓ Atendido">
        <source></source>
        <translation>✓ Handled</translation>
    </message>
    <message id="Responder a %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Reply to %@</numerusform>
            <numerusform>Reply to %@</numerusform>
        </translation>
    </message>
    <message id="Marcarlo como atendido">
        <source></source>
        <translation>Mark it as handled</translation>
    </message>
    <message id="No hay comentarios sin atender. 🎉">
        <source></source>
        <translation>No unhandled comments. 🎉</translation>
    </message>
    <message id="Todos, lo más nuevo arriba.">
        <source></source>
        <translation>All, newest first.</translation>
    </message>
    <message id="Sin atender, lo más nuevo arriba.">
        <source></source>
        <translation>Unhandled, newest first.</translation>
    </message>
    <message id="Ver solo sin atender">
        <source></source>
        <translation>Show only unhandled</translation>
    </message>
    <message id="Ver todos">
        <source></source>
        <translation>Show all</translation>
    </message>
    <message id="Ver anteriores">
        <source></source>
        <translation>Show previous</translation>
    </message>
    <message id="Sin conexión: el Top Latino vuelve con la red.">
        <source></source>
        <translation>Offline: the Top Latino comes back with the network.</translation>
    </message>
    <message id="Sin conexión: no puedo llegar al pool para buscar los temas.">
        <source></source>
        <translation>Offline: I can&apos;t reach the pool to look for the songs.</translation>
    </message>
    <message id="No pude llegar a la página. Revisa tu conexión y prueba otra vez.">
        <source></source>
        <translation>I couldn&apos;t reach the page. Check your connection and try again.</translation>
    </message>
    <message id="No encuentro ningún archivo de tu biblioteca donde VirtualDJ lo tiene: ¿moviste la música o falta un disco?">
        <source></source>
        <translation>I can&apos;t find any file of your library where VirtualDJ keeps it: did you move the music, or is a disk missing?</translation>
    </message>
    <message id="Tu VirtualDJ no tiene pistas todavía.">
        <source></source>
        <translation>Your VirtualDJ has no tracks yet.</translation>
    </message>
    <message id="Sin sesión">
        <source></source>
        <translation>Signed out</translation>
    </message>
    <message id="Se refresca solo cada minuto.">
        <source></source>
        <translation>Refreshes itself every minute.</translation>
    </message>
    <message id="Conectados">
        <source></source>
        <translation>Connected</translation>
    </message>
    <message id="Dónde">
        <source></source>
        <translation>Where</translation>
    </message>
    <message id="Hace">
        <source></source>
        <translation>Ago</translation>
    </message>
    <message id="Lo último que bajaron">
        <source></source>
        <translation>Latest downloads</translation>
    </message>
    <message id="Minutos">
        <source></source>
        <translation>Minutes</translation>
    </message>
    <message id="Los que más escuchan">
        <source></source>
        <translation>Top listeners</translation>
    </message>
    <message id="Días">
        <source></source>
        <translation>Days</translation>
    </message>
    <message id="De pago que no se conectan">
        <source></source>
        <translation>Paying members who do not connect</translation>
    </message>
    <message id="nunca">
        <source></source>
        <translation>never</translation>
    </message>
    <message id="Fin de semana gratis">
        <source></source>
        <translation>Free weekend</translation>
    </message>
    <message id="Quién lo tuvo, quién lo usó y quién se quedó pagando.">
        <source></source>
        <translation>Who had it, who used it and who stayed on paying.</translation>
    </message>
    <message id="Activo ahora">
        <source></source>
        <translation>Active now</translation>
    </message>
    <message id="Lo usaron">
        <source></source>
        <translation>Used it</translation>
    </message>
    <message id="No lo han usado">
        <source></source>
        <translation>Have not used it</translation>
    </message>
    <message id="Pagaron">
        <source></source>
        <translation>Paid</translation>
    </message>
    <message id="Desde">
        <source></source>
        <translation>From</translation>
    </message>
    <message id="Hasta">
        <source></source>
        <translation>Until</translation>
    </message>
    <message id="Lo usó">
        <source></source>
        <translation>Used it</translation>
    </message>
    <message id="Bajó">
        <source></source>
        <translation>Downloads</translation>
    </message>
    <message id="Pagó">
        <source></source>
        <translation>Paid</translation>
    </message>
    <message id="Subidas del pool">
        <source></source>
        <translation>Pool uploads</translation>
    </message>
    <message id="Por día (14 días)">
        <source></source>
        <translation>By day (14 days)</translation>
    </message>
    <message id="Día">
        <source></source>
        <translation>Day</translation>
    </message>
    <message id="Temas">
        <source></source>
        <translation>Tracks</translation>
    </message>
    <message id="Videos">
        <source></source>
        <translation>Videos</translation>
    </message>
    <message id="Géneros (7 días)">
        <source></source>
        <translation>Genres (7 days)</translation>
    </message>
    <message id="Tienda">
        <source></source>
        <translation>Store</translation>
    </message>
    <message id="Tiendas (7 días)">
        <source></source>
        <translation>Stores (7 days)</translation>
    </message>
    <message id="Bitácora de los procesos">
        <source></source>
        <translation>Process log</translation>
    </message>
    <message id="N">
        <source></source>
        <translation>N</translation>
    </message>
    <message id="Última música nueva: ">
        <source></source>
        <translation>Latest new music: </translation>
    </message>
    <message id="Yo como DJ">
        <source></source>
        <translation>Me as a DJ</translation>
    </message>
    <message id="Nombre y logo">
        <source></source>
        <translation>Name and logo</translation>
    </message>
    <message id="Dirección">
        <source></source>
        <translation>Address</translation>
    </message>
    <message id="Noches">
        <source></source>
        <translation>Nights</translation>
    </message>
    <message id="Directorio">
        <source></source>
        <translation>Directory</translation>
    </message>
    <message id="Cliente">
        <source></source>
        <translation>Customer</translation>
    </message>
    <message id="Llegó %@ · 1 visita" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ arrived · 1 visit</numerusform>
            <numerusform>%@ arrived · 1 visit</numerusform>
        </translation>
    </message>
    <message id="Llegó %@ · %lld visitas" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ arrived · %lld visits</numerusform>
            <numerusform>%@ arrived · %lld visits</numerusform>
        </translation>
    </message>
    <message id=" · tiene 1 karaoke para la próxima">
        <source></source>
        <translation> · has 1 karaoke for next time</translation>
    </message>
    <message id=" · tiene %lld karaokes para la próxima" numerus="yes">
        <source></source>
        <translation>
            <numerusform> · has %lld karaokes for next time</numerusform>
            <numerusform> · has %lld karaokes for next time</numerusform>
        </translation>
    </message>
    <message id="Relleno">
        <source></source>
        <translation>Filler</translation>
    </message>
    <message id="📍 Ahora estás en «%@»: su configuración de peticiones y su QR ya mandan." numerus="yes">
        <source></source>
        <translation>
            <numerusform>📍 You are now at “%@”: its request settings and its QR are in charge.</numerusform>
            <numerusform>📍 You are now at “%@”: its request settings and its QR are in charge.</numerusform>
        </translation>
    </message>
    <message id="No se pudo cambiar de venue.">
        <source></source>
        <translation>Couldn&apos;t switch venues.</translation>
    </message>
    <message id="⏸ Venue en pausa: su QR dice «Este lugar está en pausa».">
        <source></source>
        <translation>⏸ Venue paused: its QR says “This place is paused”.</translation>
    </message>
    <message id="▶︎ Venue reactivado: su QR vuelve a recibir cuando lo actives.">
        <source></source>
        <translation>▶︎ Venue resumed: its QR takes requests again once you make it active.</translation>
    </message>
    <message id="No se pudo borrar.">
        <source></source>
        <translation>Couldn&apos;t delete it.</translation>
    </message>
    <message id="Venue borrado: su QR ya no existe.">
        <source></source>
        <translation>Venue deleted: its QR no longer exists.</translation>
    </message>
    <message id="⬇︎ Bajando 1 karaoke de %@…" numerus="yes">
        <source></source>
        <translation>
            <numerusform>⬇︎ Downloading 1 karaoke for %@…</numerusform>
            <numerusform>⬇︎ Downloading 1 karaoke for %@…</numerusform>
        </translation>
    </message>
    <message id="⬇︎ Bajando %lld karaokes de %@…" numerus="yes">
        <source></source>
        <translation>
            <numerusform>⬇︎ Downloading %lld karaokes for %@…</numerusform>
            <numerusform>⬇︎ Downloading %lld karaokes for %@…</numerusform>
        </translation>
    </message>
    <message id="✓ %lld de %lld karaokes de %@ listos en Karaoke/." numerus="yes">
        <source></source>
        <translation>
            <numerusform>✓ %lld of %lld karaokes for %@ ready in Karaoke/.</numerusform>
            <numerusform>✓ %lld of %lld karaokes for %@ ready in Karaoke/.</numerusform>
        </translation>
    </message>
    <message id="No se pudo subir la imagen.">
        <source></source>
        <translation>Couldn&apos;t upload the image.</translation>
    </message>
    <message id="La imagen es muy grande (máximo 4 MB).">
        <source></source>
        <translation>The image is too large (4 MB at most).</translation>
    </message>
    <message id="La franja de «Ahora canta / Próximo» arriba de la pantalla externa">
        <source></source>
        <translation>The “Now singing / Next” banner at the top of the external screen</translation>
    </message>
    <message id="Relleno:">
        <source></source>
        <translation>Filler:</translation>
    </message>
    <message id="Cuando no hay nadie para cantar, sigue sola esta playlist. Si llega un karaoke, entra al terminar el tema que suena.">
        <source></source>
        <translation>When nobody is up to sing, this playlist plays on by itself. When a karaoke comes in, it starts once the current song ends.</translation>
    </message>
    <message id="Llamar al próximo">
        <source></source>
        <translation>Call the next singer</translation>
    </message>
    <message id="Esconder la franja">
        <source></source>
        <translation>Hide the banner</translation>
    </message>
    <message id="Enseñar la franja">
        <source></source>
        <translation>Show the banner</translation>
    </message>
    <message id="Ninguno (silencio entre karaokes)">
        <source></source>
        <translation>None (silence between karaokes)</translation>
    </message>
    <message id="No hay nadie esperando">
        <source></source>
        <translation>Nobody is waiting</translation>
    </message>
    <message id="Lo que está sonando ahora">
        <source></source>
        <translation>What is playing now</translation>
    </message>
    <message id="Crates">
        <source></source>
        <translation>Crates</translation>
    </message>
    <message id="El modo karaoke está apagado. Se prende en Ajustes → Pantalla externa.">
        <source></source>
        <translation>Karaoke mode is off. Turn it on in Settings → External screen.</translation>
    </message>
    <message id="AHORA CANTA">
        <source></source>
        <translation>NOW SINGING</translation>
    </message>
    <message id="PRÓXIMO">
        <source></source>
        <translation>NEXT</translation>
    </message>
    <message id="FILA · %lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform>QUEUE · %lld</numerusform>
            <numerusform>QUEUE · %lld</numerusform>
        </translation>
    </message>
    <message id="Nadie en fila.">
        <source></source>
        <translation>Nobody in the queue.</translation>
    </message>
    <message id="Cargar en el deck libre de VirtualDJ">
        <source></source>
        <translation>Load on VirtualDJ&apos;s free deck</translation>
    </message>
    <message id="¿Qué quieren cantar? Artista o canción">
        <source></source>
        <translation>What do they want to sing? Artist or song</translation>
    </message>
    <message id="Karaokes del Pool">
        <source></source>
        <translation>Pool karaokes</translation>
    </message>
    <message id="¿Qué quieren cantar?">
        <source></source>
        <translation>What do they want to sing?</translation>
    </message>
    <message id="Escribe arriba o toca una sugerencia; no hace falta poner la palabra karaoke.">
        <source></source>
        <translation>Type above or tap a suggestion; there is no need to add the word karaoke.</translation>
    </message>
    <message id="Karaoke de “%@”" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Karaoke of “%@”</numerusform>
            <numerusform>Karaoke of “%@”</numerusform>
        </translation>
    </message>
    <message id="%lld del Pool · %lld de la Cinarium" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld from the Pool · %lld from Cinarium</numerusform>
            <numerusform>%lld from the Pool · %lld from Cinarium</numerusform>
        </translation>
    </message>
    <message id="Nada para “%@”." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Nothing for “%@”.</numerusform>
            <numerusform>Nothing for “%@”.</numerusform>
        </translation>
    </message>
    <message id="Ir al Área de DJs ›">
        <source></source>
        <translation>Go to the DJ Area ›</translation>
    </message>
    <message id="De los DJs que sigues">
        <source></source>
        <translation>From the DJs you follow</translation>
    </message>
    <message id="sus playlists nuevas y dónde tocan">
        <source></source>
        <translation>their new playlists and where they play</translation>
    </message>
    <message id="Ver el perfil de %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>See %@&apos;s profile</numerusform>
            <numerusform>See %@&apos;s profile</numerusform>
        </translation>
    </message>
    <message id="Destacado">
        <source></source>
        <translation>Featured</translation>
    </message>
    <message id="%lld %@ · %lld %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld %@ · %lld %@</numerusform>
            <numerusform>%lld %@ · %lld %@</numerusform>
        </translation>
    </message>
    <message id="playlist">
        <source></source>
        <translation>playlist</translation>
    </message>
    <message id="playlists">
        <source></source>
        <translation>playlists</translation>
    </message>
    <message id="seguidor">
        <source></source>
        <translation>follower</translation>
    </message>
    <message id="seguidores">
        <source></source>
        <translation>followers</translation>
    </message>
    <message id="Siguiendo">
        <source></source>
        <translation>Following</translation>
    </message>
    <message id="El orden importa">
        <source></source>
        <translation>The order matters</translation>
    </message>
    <message id="%lld canciones · nueva" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld songs · new</numerusform>
            <numerusform>%lld songs · new</numerusform>
        </translation>
    </message>
    <message id="%lld canciones · actualizada" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld songs · updated</numerusform>
            <numerusform>%lld songs · updated</numerusform>
        </translation>
    </message>
    <message id="🟢 En vivo ahora">
        <source></source>
        <translation>🟢 Live now</translation>
    </message>
    <message id="📱 Pide tu canción escaneando el QR en el lugar">
        <source></source>
        <translation>📱 Request your song by scanning the QR at the venue</translation>
    </message>
    <message id="🔔 Recuérdamelo">
        <source></source>
        <translation>🔔 Remind me</translation>
    </message>
    <message id="Reportar">
        <source></source>
        <translation>Report</translation>
    </message>
    <message id="Es spam">
        <source></source>
        <translation>It&apos;s spam</translation>
    </message>
    <message id="Es ofensivo">
        <source></source>
        <translation>It&apos;s offensive</translation>
    </message>
    <message id="Copia el trabajo de otro">
        <source></source>
        <translation>It copies someone else&apos;s work</translation>
    </message>
    <message id="Enseña algo privado">
        <source></source>
        <translation>It shows something private</translation>
    </message>
    <message id="Otro motivo">
        <source></source>
        <translation>Another reason</translation>
    </message>
    <message id="ÁREA DE DJs">
        <source></source>
        <translation>DJ AREA</translation>
    </message>
    <message id="DJs y sus playlists">
        <source></source>
        <translation>DJs and their playlists</translation>
    </message>
    <message id="Playlists que los DJs comparten en su orden. Sigue a tus DJs, guarda una copia o sigue la playlist tal cual la armó su DJ.">
        <source></source>
        <translation>Playlists DJs share in their own order. Follow your DJs, save a copy, or follow the playlist just as its DJ built it.</translation>
    </message>
    <message id="Ver mi perfil en la web">
        <source></source>
        <translation>See my profile on the web</translation>
    </message>
    <message id="Todos los DJs">
        <source></source>
        <translation>All DJs</translation>
    </message>
    <message id="Los DJs con su perfil público activo y al menos una playlist compartida. Toca uno para ver su curaduría.">
        <source></source>
        <translation>DJs with their public profile on and at least one shared playlist. Tap one to see their curation.</translation>
    </message>
    <message id="Nombre del DJ">
        <source></source>
        <translation>DJ name</translation>
    </message>
    <message id="País">
        <source></source>
        <translation>Country</translation>
    </message>
    <message id="Región">
        <source></source>
        <translation>Region</translation>
    </message>
    <message id="Mi perfil de DJ">
        <source></source>
        <translation>My DJ profile</translation>
    </message>
    <message id="Activar mi perfil de DJ">
        <source></source>
        <translation>Turn on my DJ profile</translation>
    </message>
    <message id="lo nuevo y lo actualizado de los últimos 30 días">
        <source></source>
        <translation>what&apos;s new and updated in the last 30 days</translation>
    </message>
    <message id="Sigue a algún DJ y aquí te sale lo nuevo que comparta y dónde toca esta semana.">
        <source></source>
        <translation>Follow a DJ and you&apos;ll see here what they share and where they play this week.</translation>
    </message>
    <message id="Destacados">
        <source></source>
        <translation>Featured</translation>
    </message>
    <message id="Curadores de la semana">
        <source></source>
        <translation>Curators of the week</translation>
    </message>
    <message id="los DJs cuyas playlists más se guardaron y siguieron">
        <source></source>
        <translation>the DJs whose playlists were saved and followed the most</translation>
    </message>
    <message id="Playlists de la semana">
        <source></source>
        <translation>Playlists of the week</translation>
    </message>
    <message id="Playlists recientes">
        <source></source>
        <translation>Recent playlists</translation>
    </message>
    <message id="Todavía ningún DJ comparte playlists. Activa tu perfil de DJ y comparte una de Mis playlists para salir aquí.">
        <source></source>
        <translation>No DJ shares playlists yet. Turn on your DJ profile and share one of My playlists to show up here.</translation>
    </message>
    <message id="No hay DJs con esos filtros todavía.">
        <source></source>
        <translation>No DJs match those filters yet.</translation>
    </message>
    <message id="Todos los países">
        <source></source>
        <translation>All countries</translation>
    </message>
    <message id="Perfil público activo">
        <source></source>
        <translation>Public profile on</translation>
    </message>
    <message id="Foto y bio">
        <source></source>
        <translation>Photo and bio</translation>
    </message>
    <message id="Bio">
        <source></source>
        <translation>Bio</translation>
    </message>
    <message id="Quién eres como DJ, en pocas palabras (sin enlaces)">
        <source></source>
        <translation>Who you are as a DJ, in a few words (no links)</translation>
    </message>
    <message id="Estilo y dónde tocas">
        <source></source>
        <translation>Style and where you play</translation>
    </message>
    <message id="Salsa, Reggaetón, Bachata (hasta 8, con comas)">
        <source></source>
        <translation>Salsa, Reggaeton, Bachata (up to 8, with commas)</translation>
    </message>
    <message id="Área metro, Florida, Madrid…">
        <source></source>
        <translation>Metro area, Florida, Madrid…</translation>
    </message>
    <message id="Región o ciudad">
        <source></source>
        <translation>Region or city</translation>
    </message>
    <message id="Sin país">
        <source></source>
        <translation>No country</translation>
    </message>
    <message id="Apagado, nada tuyo sale: ni tu perfil ni tus playlists. Nunca se enseña tu correo.">
        <source></source>
        <translation>Off, nothing of yours shows: neither your profile nor your playlists. Your email is never shown.</translation>
    </message>
    <message id="Tu perfil sale en %@/dj/%@ y en el Área de DJs, con las playlists que compartas." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Your profile shows at %@/dj/%@ and in the DJ Area, with the playlists you share.</numerusform>
            <numerusform>Your profile shows at %@/dj/%@ and in the DJ Area, with the playlists you share.</numerusform>
        </translation>
    </message>
    <message id="%lld de 280 · sin enlaces (tus redes van en tu tarjeta)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld of 280 · no links (your social networks go on your card)</numerusform>
            <numerusform>%lld of 280 · no links (your social networks go on your card)</numerusform>
        </translation>
    </message>
    <message id="Subiendo…">
        <source></source>
        <translation>Uploading…</translation>
    </message>
    <message id="Subir foto…">
        <source></source>
        <translation>Upload photo…</translation>
    </message>
    <message id="Es la misma foto de tu tarjeta (/dj/…).">
        <source></source>
        <translation>It&apos;s the same photo as on your card (/dj/…).</translation>
    </message>
    <message id="La foto no se puede subir desde esta versión todavía; la de tu tarjeta sigue igual.">
        <source></source>
        <translation>The photo can&apos;t be uploaded from this version yet; the one on your card stays as it is.</translation>
    </message>
    <message id="Tu perfil de DJ quedó listo.">
        <source></source>
        <translation>Your DJ profile is ready.</translation>
    </message>
    <message id="Perfil guardado (apagado: no sale en público).">
        <source></source>
        <translation>Profile saved (off: it isn&apos;t shown publicly).</translation>
    </message>
    <message id="Escoge la foto de tu perfil de DJ">
        <source></source>
        <translation>Choose the photo for your DJ profile</translation>
    </message>
    <message id="Imágenes (*.png *.jpg *.jpeg *.webp)">
        <source></source>
        <translation>Images (*.png *.jpg *.jpeg *.webp)</translation>
    </message>
    <message id="%lld %@ · sigue a %lld · %lld %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld %@ · follows %lld · %lld %@</numerusform>
            <numerusform>%lld %@ · follows %lld · %lld %@</numerusform>
        </translation>
    </message>
    <message id="Editar mi perfil">
        <source></source>
        <translation>Edit my profile</translation>
    </message>
    <message id="Ver en la web">
        <source></source>
        <translation>See on the web</translation>
    </message>
    <message id="Copiar enlace">
        <source></source>
        <translation>Copy link</translation>
    </message>
    <message id="Activa tu perfil para que se vea">
        <source></source>
        <translation>Turn on your profile so it shows</translation>
    </message>
    <message id="Compartir en mi perfil de DJ">
        <source></source>
        <translation>Share on my DJ profile</translation>
    </message>
    <message id="Tu playlist sale en tu perfil público y en el Área de DJs, EN TU ORDEN. Otros DJs pueden seguirla o guardar una copia.">
        <source></source>
        <translation>Your playlist shows on your public profile and in the DJ Area, IN YOUR ORDER. Other DJs can follow it or save a copy.</translation>
    </message>
    <message id="🧵 El orden importa">
        <source></source>
        <translation>🧵 The order matters</translation>
    </message>
    <message id="Avisa que la armaste para escucharla en este orden">
        <source></source>
        <translation>Tells others you built it to be heard in this order</translation>
    </message>
    <message id="Vireluna la escondió por un reporte.">
        <source></source>
        <translation>Vireluna hid it after a report.</translation>
    </message>
    <message id="%lld guardadas · %lld la siguen · %lld ♥" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld saved · %lld follow it · %lld ♥</numerusform>
            <numerusform>%lld saved · %lld follow it · %lld ♥</numerusform>
        </translation>
    </message>
    <message id="Enlace copiado.">
        <source></source>
        <translation>Link copied.</translation>
    </message>
    <message id="Archivo del DJ">
        <source></source>
        <translation>DJ&apos;s file</translation>
    </message>
    <message id="Es un archivo de la computadora de su DJ: aquí no está disponible y se salta">
        <source></source>
        <translation>It&apos;s a file on its DJ&apos;s computer: it isn&apos;t available here and is skipped</translation>
    </message>
    <message id="Reproducir desde aquí (en orden)">
        <source></source>
        <translation>Play from here (in order)</translation>
    </message>
    <message id="Volver al Área de DJs">
        <source></source>
        <translation>Back to the DJ Area</translation>
    </message>
    <message id="Su DJ la armó para escucharla en este orden">
        <source></source>
        <translation>Its DJ built it to be heard in this order</translation>
    </message>
    <message id="Es tuya">
        <source></source>
        <translation>It&apos;s yours</translation>
    </message>
    <message id="Escuchar en orden">
        <source></source>
        <translation>Play in order</translation>
    </message>
    <message id="Una copia en Mis playlists, en este mismo orden, que puedes cambiar. No baja nada.">
        <source></source>
        <translation>A copy in My playlists, in this same order, that you can change. Nothing is downloaded.</translation>
    </message>
    <message id="Sale en «Playlists que sigo», siempre como su DJ la tenga (solo lectura).">
        <source></source>
        <translation>It shows in “Playlists I follow”, always as its DJ has it (read-only).</translation>
    </message>
    <message id="Me gusta esta playlist">
        <source></source>
        <translation>I like this playlist</translation>
    </message>
    <message id="Guardar otra copia">
        <source></source>
        <translation>Save another copy</translation>
    </message>
    <message id="Guardar copia">
        <source></source>
        <translation>Save a copy</translation>
    </message>
    <message id="Siguiendo la playlist">
        <source></source>
        <translation>Following the playlist</translation>
    </message>
    <message id="Seguir playlist">
        <source></source>
        <translation>Follow playlist</translation>
    </message>
    <message id="Dónde me encuentras">
        <source></source>
        <translation>Where you&apos;ll find me</translation>
    </message>
    <message id="Sus playlists">
        <source></source>
        <translation>Their playlists</translation>
    </message>
    <message id="Todavía no comparte ninguna.">
        <source></source>
        <translation>Doesn&apos;t share any yet.</translation>
    </message>
    <message id="buscando la pista…">
        <source></source>
        <translation>looking for the track…</translation>
    </message>
    <message id="Sin pista en la Cinarium; los karaokes del Pool vuelven el 7 de octubre">
        <source></source>
        <translation>No track on Cinarium; the Pool&apos;s karaokes are back on October 7</translation>
    </message>
    <message id="No encontré la pista: búscala">
        <source></source>
        <translation>I couldn&apos;t find the track: look for it</translation>
    </message>
    <message id="✓ en tu VirtualDJ">
        <source></source>
        <translation>✓ in your VirtualDJ</translation>
    </message>
    <message id="A la cola de VirtualDJ">
        <source></source>
        <translation>To VirtualDJ&apos;s queue</translation>
    </message>
    <message id="Propina verificada (PayPal o ATH que confirmaste): sube con las reglas de «Con propina va primero»">
        <source></source>
        <translation>Verified tip (PayPal, or ATH you confirmed): it moves up under the “With a tip goes first” rules</translation>
    </message>
    <message id="Este venue es solo de versiones clean y la pidieron en la explícita">
        <source></source>
        <translation>This venue plays clean versions only and they requested the explicit one</translation>
    </message>
    <message id="Las horas de tus noches privadas son la hora de esta zona.">
        <source></source>
        <translation>The times of your private nights are this zone&apos;s time.</translation>
    </message>
    <message id="Las horas de sus noches son la hora de este lugar. El público ve esa hora y, si está en otra zona, también la suya.">
        <source></source>
        <translation>The times of its nights are this place&apos;s time. The public sees that time and, if they are in another zone, their own too.</translation>
    </message>
    <message id="https://maps.app.goo.gl/…">
        <source></source>
        <translation>https://maps.app.goo.gl/…</translation>
    </message>
    <message id="Pueblo">
        <source></source>
        <translation>Town</translation>
    </message>
    <message id="Ciudad">
        <source></source>
        <translation>City</translation>
    </message>
    <message id="Región, estado o provincia">
        <source></source>
        <translation>Region, state or province</translation>
    </message>
    <message id="Zona horaria">
        <source></source>
        <translation>Time zone</translation>
    </message>
    <message id="Enlace de Google Maps (opcional)">
        <source></source>
        <translation>Google Maps link (optional)</translation>
    </message>
    <message id="Opcional">
        <source></source>
        <translation>Optional</translation>
    </message>
    <message id="Calle Loíza 1500, San Juan">
        <source></source>
        <translation>Calle Loíza 1500, San Juan</translation>
    </message>
    <message id="Calle y número">
        <source></source>
        <translation>Street and number</translation>
    </message>
    <message id="📍 Coordenadas: ">
        <source></source>
        <translation>📍 Coordinates: </translation>
    </message>
    <message id="Las coordenadas salen solas de la dirección al guardar. Si no salen bien, pega el enlace de «Compartir» de Google Maps.">
        <source></source>
        <translation>The coordinates are taken from the address when you save. If they come out wrong, paste the “Share” link from Google Maps.</translation>
    </message>
    <message id="Escoge…">
        <source></source>
        <translation>Choose…</translation>
    </message>
    <message id="%@  (sugerida)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@  (suggested)</numerusform>
            <numerusform>%@  (suggested)</numerusform>
        </translation>
    </message>
    <message id="787-555-0123">
        <source></source>
        <translation>787-555-0123</translation>
    </message>
    <message id="Teléfono del local">
        <source></source>
        <translation>Venue&apos;s phone</translation>
    </message>
    <message id="El tipo de noche (karaoke, DJ o ambos) va en cada noche, en el paso siguiente.">
        <source></source>
        <translation>The kind of night (karaoke, DJ or both) goes with each night, in the next step.</translation>
    </message>
    <message id="Aparecer en el directorio público de Vireluna">
        <source></source>
        <translation>Appear in Vireluna&apos;s public directory</translation>
    </message>
    <message id="⚠︎ Confirma que el local está de acuerdo en salir anunciado. Sus noches también salen en tu tarjeta de DJ.">
        <source></source>
        <translation>⚠︎ Make sure the venue agrees to be listed. Its nights also show on your DJ card.</translation>
    </message>
    <message id="Para salir en el directorio hace falta el pueblo o la ciudad (paso «Dirección»).">
        <source></source>
        <translation>To be listed in the directory the venue needs its town or city (step “Address”).</translation>
    </message>
    <message id="Tus noches salen en">
        <source></source>
        <translation>Your nights show at</translation>
    </message>
    <message id="https://mibar.com/menu">
        <source></source>
        <translation>https://mybar.com/menu</translation>
    </message>
    <message id="@mibar">
        <source></source>
        <translation>@mybar</translation>
    </message>
    <message id="Menú (dirección web)">
        <source></source>
        <translation>Menu (web address)</translation>
    </message>
    <message id="Instagram">
        <source></source>
        <translation>Instagram</translation>
    </message>
    <message id="Wifi: red">
        <source></source>
        <translation>Wi-Fi: network</translation>
    </message>
    <message id="Wifi: clave">
        <source></source>
        <translation>Wi-Fi: password</translation>
    </message>
    <message id="Todo opcional. Sale en la página del QR.">
        <source></source>
        <translation>All optional. Shown on the QR&apos;s page.</translation>
    </message>
    <message id="Bar La Placita">
        <source></source>
        <translation>Bar La Placita</translation>
    </message>
    <message id="Nombre del venue">
        <source></source>
        <translation>Venue name</translation>
    </message>
    <message id="Enseñar este logo en la página del público y en la pantalla externa">
        <source></source>
        <translation>Show this logo on the public page and on the external screen</translation>
    </message>
    <message id="Subir logo…">
        <source></source>
        <translation>Upload logo…</translation>
    </message>
    <message id="Cambiar logo…">
        <source></source>
        <translation>Change logo…</translation>
    </message>
    <message id="Escoge el logo de %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Choose the logo of %@</numerusform>
            <numerusform>Choose the logo of %@</numerusform>
        </translation>
    </message>
    <message id="Copiar dirección">
        <source></source>
        <translation>Copy address</translation>
    </message>
    <message id="Guardar QR…">
        <source></source>
        <translation>Save QR…</translation>
    </message>
    <message id="Abrir la página">
        <source></source>
        <translation>Open the page</translation>
    </message>
    <message id="Este QR es solo de «%@»: el impreso en las mesas siempre sirve." numerus="yes">
        <source></source>
        <translation>
            <numerusform>This QR belongs to “%@” only: the one printed on the tables always works.</numerusform>
            <numerusform>This QR belongs to “%@” only: the one printed on the tables always works.</numerusform>
        </translation>
    </message>
    <message id="Guardar el QR">
        <source></source>
        <translation>Save the QR</translation>
    </message>
    <message id="QR guardado: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>QR saved: %@</numerusform>
            <numerusform>QR saved: %@</numerusform>
        </translation>
    </message>
    <message id="No se pudo guardar «%@»." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Could not save “%@”.</numerusform>
            <numerusform>Could not save “%@”.</numerusform>
        </translation>
    </message>
    <message id="Abrir la página de verdad">
        <source></source>
        <translation>Open the real page</translation>
    </message>
    <message id="📍 %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>📍 %@</numerusform>
            <numerusform>📍 %@</numerusform>
        </translation>
    </message>
    <message id="📋 Menú">
        <source></source>
        <translation>📋 Menu</translation>
    </message>
    <message id="con %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>with %@</numerusform>
            <numerusform>with %@</numerusform>
        </translation>
    </message>
    <message id="No se pudo revisar.">
        <source></source>
        <translation>Could not check.</translation>
    </message>
    <message id="Guardar QR">
        <source></source>
        <translation>Save QR</translation>
    </message>
    <message id="Tienes cambios sin guardar.">
        <source></source>
        <translation>You have unsaved changes.</translation>
    </message>
    <message id="Tu enlace y tu QR">
        <source></source>
        <translation>Your link and your QR</translation>
    </message>
    <message id="Foto y estilo">
        <source></source>
        <translation>Photo and style</translation>
    </message>
    <message id="Usar la de mi perfil">
        <source></source>
        <translation>Use my profile photo</translation>
    </message>
    <message id="Salsa · Reggaetón · Karaoke · Bodas">
        <source></source>
        <translation>Salsa · Reggaeton · Karaoke · Weddings</translation>
    </message>
    <message id="Estilo">
        <source></source>
        <translation>Style</translation>
    </message>
    <message id="Redes y WhatsApp (solo sale lo que pongas)">
        <source></source>
        <translation>Social links and WhatsApp (only what you fill in shows)</translation>
    </message>
    <message id="@tuusuario">
        <source></source>
        <translation>@youruser</translation>
    </message>
    <message id="TikTok">
        <source></source>
        <translation>TikTok</translation>
    </message>
    <message id="Facebook">
        <source></source>
        <translation>Facebook</translation>
    </message>
    <message id="tu página o usuario">
        <source></source>
        <translation>your page or user</translation>
    </message>
    <message id="SoundCloud">
        <source></source>
        <translation>SoundCloud</translation>
    </message>
    <message id="tuusuario">
        <source></source>
        <translation>youruser</translation>
    </message>
    <message id="Web">
        <source></source>
        <translation>Web</translation>
    </message>
    <message id="El WhatsApp va con el código del país (+1 para PR y EE. UU., +34 España, +52 México…). Sin número, no sale el botón.">
        <source></source>
        <translation>WhatsApp goes with the country code (+1 for PR and the US, +34 Spain, +52 Mexico…). Without a number, the button does not show.</translation>
    </message>
    <message id="Contrátame para tu evento">
        <source></source>
        <translation>Hire me for your event</translation>
    </message>
    <message id="Enlace de tu formulario">
        <source></source>
        <translation>Link to your form</translation>
    </message>
    <message id="Pega el enlace de tu formulario de clientes (el de GoHighLevel o el que uses). Sin enlace, esa parte no sale.">
        <source></source>
        <translation>Paste the link to your client form (GoHighLevel or whichever you use). Without a link, that part does not show.</translation>
    </message>
    <message id="Dónde me encuentras (así sale ahora)">
        <source></source>
        <translation>Where to find me (as it shows now)</translation>
    </message>
    <message id="Cada noche sale en la hora de su venue; quien la mire desde otra zona ve también su hora.">
        <source></source>
        <translation>Each night shows in its venue&apos;s time; whoever looks from another time zone also sees their own time.</translation>
    </message>
    <message id="Quedaría así: %@ · %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>It would be: %@ · %@</numerusform>
            <numerusform>It would be: %@ · %@</numerusform>
        </translation>
    </message>
    <message id="Tu tarjeta quedó lista: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Your card is ready: %@</numerusform>
            <numerusform>Your card is ready: %@</numerusform>
        </translation>
    </message>
    <message id="Enlace copiado: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Link copied: %@</numerusform>
            <numerusform>Link copied: %@</numerusform>
        </translation>
    </message>
    <message id="Escoge la foto de tu tarjeta">
        <source></source>
        <translation>Choose your card&apos;s photo</translation>
    </message>
    <message id="● En vivo en %@: tu tarjeta abre directo para pedir" numerus="yes">
        <source></source>
        <translation>
            <numerusform>● Live at %@: your card opens straight onto requests</numerusform>
            <numerusform>● Live at %@: your card opens straight onto requests</numerusform>
        </translation>
    </message>
    <message id="tunombre">
        <source></source>
        <translation>yourname</translation>
    </message>
    <message id="Guarda para estrenar tu enlace. Luego ponlo en tus flyers, tarjetas, redes y en la Palcoral.">
        <source></source>
        <translation>Save to launch your link. Then put it on your flyers, cards, social media and on the Palcoral.</translation>
    </message>
    <message id="Ponlo en tus flyers, tarjetas y redes. Cuando tengas las peticiones abiertas en un venue del directorio, abre directo para pedir.">
        <source></source>
        <translation>Put it on your flyers, cards and social media. When you have requests open at a venue in the directory, it opens straight onto requests.</translation>
    </message>
    <message id="Sin foto propia, sale la de tu perfil de DJ.">
        <source></source>
        <translation>Without a photo of its own, your DJ profile photo shows.</translation>
    </message>
    <message id="Esta foto sale solo en tu tarjeta.">
        <source></source>
        <translation>This photo shows only on your card.</translation>
    </message>
    <message id="Aquí salen las noches de tus venues con «Aparecer en el directorio» marcado. Todavía no tienes ninguno.">
        <source></source>
        <translation>The nights of your venues with “Appear in the directory” checked show here. You have none yet.</translation>
    </message>
    <message id="Tus venues del directorio no tienen noches en las próximas 3 semanas.">
        <source></source>
        <translation>Your directory venues have no nights in the next 3 weeks.</translation>
    </message>
    <message id="● Ahora">
        <source></source>
        <translation>● Now</translation>
    </message>
    <message id="🎤 Ahora canta:">
        <source></source>
        <translation>🎤 Now singing:</translation>
    </message>
    <message id="Próximo:">
        <source></source>
        <translation>Next:</translation>
    </message>
    <message id="🎤 Próximo en cantar:">
        <source></source>
        <translation>🎤 Next to sing:</translation>
    </message>
    <message id="Después: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Then: %@</numerusform>
            <numerusform>Then: %@</numerusform>
        </translation>
    </message>
    <message id="🎤 Lista llena por esta noche. ¡Gracias!">
        <source></source>
        <translation>🎤 The list is full for tonight. Thank you!</translation>
    </message>
    <message id="🎤 ¡Pide tu karaoke!  Escanea el QR">
        <source></source>
        <translation>🎤 Request your karaoke!  Scan the QR</translation>
    </message>
    <message id="🎤 ¡Pide tu karaoke!">
        <source></source>
        <translation>🎤 Request your karaoke!</translation>
    </message>
    <message id="Lista llena por esta noche">
        <source></source>
        <translation>List full for tonight</translation>
    </message>
    <message id="⏳ ¡Última ronda! Pide el tuyo ya">
        <source></source>
        <translation>⏳ Last round! Request yours now</translation>
    </message>
    <message id="Vireluna · Pantalla externa">
        <source></source>
        <translation>Vireluna · External screen</translation>
    </message>
    <message id="No hay otra pantalla conectada: se abrió en una ventana. Conecta el proyector o la TV y ábrela de nuevo.">
        <source></source>
        <translation>No other screen is connected: it opened in a window. Connect the projector or the TV and open it again.</translation>
    </message>
    <message id="Escoge el logo que sale en la pantalla externa cuando no suena video">
        <source></source>
        <translation>Choose the logo shown on the external screen when no video plays</translation>
    </message>
    <message id="· %lld votos" numerus="yes">
        <source></source>
        <translation>
            <numerusform>· %lld vote</numerusform>
            <numerusform>· %lld votes</numerusform>
        </translation>
    </message>
    <message id="buscando pista…">
        <source></source>
        <translation>finding the track…</translation>
    </message>
    <message id="SIGUE">
        <source></source>
        <translation>NEXT</translation>
    </message>
    <message id="✕ Descartar">
        <source></source>
        <translation>✕ Discard</translation>
    </message>
    <message id="▶︎ Tocar">
        <source></source>
        <translation>▶︎ Play</translation>
    </message>
    <message id="Buscar arriba">
        <source></source>
        <translation>Search above</translation>
    </message>
    <message id="📢 Llamar a %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>📢 Call %@</numerusform>
            <numerusform>📢 Call %@</numerusform>
        </translation>
    </message>
    <message id="Todavía no hay peticiones.">
        <source></source>
        <translation>No requests yet.</translation>
    </message>
    <message id="%lld nuevas" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld new</numerusform>
            <numerusform>%lld new</numerusform>
        </translation>
    </message>
    <message id="llena">
        <source></source>
        <translation>full</translation>
    </message>
    <message id="🟢 %lld conectados" numerus="yes">
        <source></source>
        <translation>
            <numerusform>🟢 %lld connected</numerusform>
            <numerusform>🟢 %lld connected</numerusform>
        </translation>
    </message>
    <message id="Personas con la página de peticiones abierta ahora">
        <source></source>
        <translation>People with the request page open now</translation>
    </message>
    <message id="Llamar al próximo: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Call the next one: %@</numerusform>
            <numerusform>Call the next one: %@</numerusform>
        </translation>
    </message>
    <message id="Añadir especial">
        <source></source>
        <translation>Add special</translation>
    </message>
    <message id="Rotarlos en la pantalla externa entre canciones">
        <source></source>
        <translation>Rotate them on the external screen between songs</translation>
    </message>
    <message id="Foto">
        <source></source>
        <translation>Photo</translation>
    </message>
    <message id="Especial">
        <source></source>
        <translation>Special</translation>
    </message>
    <message id="2x1 en mojitos: $8">
        <source></source>
        <translation>2 for 1 mojitos: $8</translation>
    </message>
    <message id="Precio">
        <source></source>
        <translation>Price</translation>
    </message>
    <message id="$5">
        <source></source>
        <translation>$5</translation>
    </message>
    <message id="Foto del especial">
        <source></source>
        <translation>Photo of the special</translation>
    </message>
    <message id="Añadir evento">
        <source></source>
        <translation>Add event</translation>
    </message>
    <message id="Salen en la página del público con «Recuérdamelo» (lo añade al calendario del teléfono). Las noches del venue también salen solas.">
        <source></source>
        <translation>They show on the public page with “Remind me” (it adds them to the phone&apos;s calendar). The venue&apos;s nights show there by themselves too.</translation>
    </message>
    <message id="Hora">
        <source></source>
        <translation>Time</translation>
    </message>
    <message id="9:00 pm">
        <source></source>
        <translation>9:00 pm</translation>
    </message>
    <message id="Viernes: noche de salsa">
        <source></source>
        <translation>Friday: salsa night</translation>
    </message>
    <message id="Descripción corta (opcional)">
        <source></source>
        <translation>Short description (optional)</translation>
    </message>
    <message id="domingo">
        <source></source>
        <translation>Sunday</translation>
    </message>
    <message id="lunes">
        <source></source>
        <translation>Monday</translation>
    </message>
    <message id="martes">
        <source></source>
        <translation>Tuesday</translation>
    </message>
    <message id="miércoles">
        <source></source>
        <translation>Wednesday</translation>
    </message>
    <message id="jueves">
        <source></source>
        <translation>Thursday</translation>
    </message>
    <message id="viernes">
        <source></source>
        <translation>Friday</translation>
    </message>
    <message id="sábado">
        <source></source>
        <translation>Saturday</translation>
    </message>
    <message id="Todavía no hay noches. Añade una: por ejemplo, jueves de karaoke o sábado noche de salsa.">
        <source></source>
        <translation>No nights yet. Add one: for example, karaoke Thursday or salsa Saturday night.</translation>
    </message>
    <message id="Añadir una noche">
        <source></source>
        <translation>Add a night</translation>
    </message>
    <message id="En cada noche, la página del público pide lo que toca: karaoke, música o los dos. La de «una sola vez» se esconde sola cuando pasa.">
        <source></source>
        <translation>On each night the public page asks for what fits: karaoke, music or both. A “one time only” night hides by itself once it is over.</translation>
    </message>
    <message id="🎵 Entretenimiento/DJ">
        <source></source>
        <translation>🎵 Entertainment/DJ</translation>
    </message>
    <message id="Ambos">
        <source></source>
        <translation>Both</translation>
    </message>
    <message id="Título (opcional)">
        <source></source>
        <translation>Title (optional)</translation>
    </message>
    <message id="Una sola vez">
        <source></source>
        <translation>One time only</translation>
    </message>
    <message id="Semanal">
        <source></source>
        <translation>Weekly</translation>
    </message>
    <message id="Cada 2 semanas">
        <source></source>
        <translation>Every 2 weeks</translation>
    </message>
    <message id="Mensual">
        <source></source>
        <translation>Monthly</translation>
    </message>
    <message id="El">
        <source></source>
        <translation>The</translation>
    </message>
    <message id="primer">
        <source></source>
        <translation>first</translation>
    </message>
    <message id="segundo">
        <source></source>
        <translation>second</translation>
    </message>
    <message id="tercer">
        <source></source>
        <translation>third</translation>
    </message>
    <message id="cuarto">
        <source></source>
        <translation>fourth</translation>
    </message>
    <message id="último">
        <source></source>
        <translation>last</translation>
    </message>
    <message id="de cada mes">
        <source></source>
        <translation>of every month</translation>
    </message>
    <message id="Empieza">
        <source></source>
        <translation>Starts</translation>
    </message>
    <message id="8:00 pm">
        <source></source>
        <translation>8:00 pm</translation>
    </message>
    <message id="Termina">
        <source></source>
        <translation>Ends</translation>
    </message>
    <message id="12:00 am">
        <source></source>
        <translation>12:00 am</translation>
    </message>
    <message id="a">
        <source></source>
        <translation>to</translation>
    </message>
    <message id="Noche de salsa">
        <source></source>
        <translation>Salsa night</translation>
    </message>
    <message id="Fecha">
        <source></source>
        <translation>Date</translation>
    </message>
    <message id="desde">
        <source></source>
        <translation>from</translation>
    </message>
    <message id="Pídele una canción a {dj}">
        <source></source>
        <translation>Request a song from {dj}</translation>
    </message>
    <message id="Título de la página">
        <source></source>
        <translation>Page title</translation>
    </message>
    <message id="Color de la página">
        <source></source>
        <translation>Page colour</translation>
    </message>
    <message id="El de Vireluna">
        <source></source>
        <translation>Vireluna&apos;s</translation>
    </message>
    <message id="Playlist de relleno (modo karaoke)">
        <source></source>
        <translation>Filler playlist (karaoke mode)</translation>
    </message>
    <message id="💸 Propinas en la página">
        <source></source>
        <translation>💸 Tips on the page</translation>
    </message>
    <message id="propinas@ejemplo.com">
        <source></source>
        <translation>tips@example.com</translation>
    </message>
    <message id="Correo de PayPal">
        <source></source>
        <translation>PayPal e-mail</translation>
    </message>
    <message id="ATH Móvil (teléfono o ATH Business)">
        <source></source>
        <translation>ATH Móvil (phone or ATH Business)</translation>
    </message>
    <message id="Filtro del local">
        <source></source>
        <translation>Venue filter</translation>
    </message>
    <message id="Reggaeton, Trap">
        <source></source>
        <translation>Reggaeton, Trap</translation>
    </message>
    <message id="Géneros que no se piden aquí">
        <source></source>
        <translation>Genres not requested here</translation>
    </message>
    <message id="separadas por comas">
        <source></source>
        <translation>separated by commas</translation>
    </message>
    <message id="Palabras que no se piden aquí">
        <source></source>
        <translation>Words not requested here</translation>
    </message>
    <message id="Solo versiones clean (la explícita llega marcada para que busques la clean)">
        <source></source>
        <translation>Clean versions only (the explicit one arrives marked so you look for the clean one)</translation>
    </message>
    <message id="El público ve un aviso amable, sin decir qué se bloqueó. La hora de cierre y lo demás de la noche: «Configuración de peticiones» con este venue activo.">
        <source></source>
        <translation>The public sees a friendly notice, without saying what was blocked. Closing time and the rest of the night: “Request settings” with this venue active.</translation>
    </message>
    <message id="Ninguna">
        <source></source>
        <translation>None</translation>
    </message>
    <message id="ATH Móvil solo sale en los venues de Puerto Rico. Aquí las propinas van en %@ por PayPal." numerus="yes">
        <source></source>
        <translation>
            <numerusform>ATH Móvil only shows at venues in Puerto Rico. Here tips go in %@ through PayPal.</numerusform>
            <numerusform>ATH Móvil only shows at venues in Puerto Rico. Here tips go in %@ through PayPal.</numerusform>
        </translation>
    </message>
    <message id="Montos sugeridos (%@)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Suggested amounts (%@)</numerusform>
            <numerusform>Suggested amounts (%@)</numerusform>
        </translation>
    </message>
    <message id="No pude leer la respuesta del servidor. Prueba a guardar otra vez.">
        <source></source>
        <translation>I couldn&apos;t read the server&apos;s answer. Try saving again.</translation>
    </message>
    <message id="La respuesta del servicio no se pudo leer.">
        <source></source>
        <translation>The service&apos;s answer could not be read.</translation>
    </message>
    <message id="No pude cargar tu tarjeta. Revisa tu conexión y prueba otra vez.">
        <source></source>
        <translation>I couldn&apos;t load your card. Check your connection and try again.</translation>
    </message>
    <message id="No pude cargar el directorio de DJs. Revisa tu conexión y vuelve a abrir esta sección.">
        <source></source>
        <translation>I couldn&apos;t load the DJ directory. Check your connection and open this section again.</translation>
    </message>
    <message id="Completa tu venue (1 pendiente)">
        <source></source>
        <translation>Finish your venue (1 to do)</translation>
    </message>
    <message id="Completa tu venue (%lld pendientes)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Finish your venue (%lld to do)</numerusform>
            <numerusform>Finish your venue (%lld to do)</numerusform>
        </translation>
    </message>
    <message id="🍹 Especiales de la noche">
        <source></source>
        <translation>🍹 Tonight&apos;s specials</translation>
    </message>
    <message id="📅 Próximos eventos">
        <source></source>
        <translation>📅 Upcoming events</translation>
    </message>
    <message id="Enlaces del local">
        <source></source>
        <translation>The venue&apos;s links</translation>
    </message>
    <message id="Logo">
        <source></source>
        <translation>Logo</translation>
    </message>
    <message id="QR">
        <source></source>
        <translation>QR</translation>
    </message>
    <message id="País y zona horaria de tus noches">
        <source></source>
        <translation>Country and time zone of your nights</translation>
    </message>
    <message id="⏸ En pausa: su QR dice «Este lugar está en pausa» y no recibe peticiones. No se borró nada.">
        <source></source>
        <translation>⏸ Paused: its QR says “This place is paused” and takes no requests. Nothing was deleted.</translation>
    </message>
    <message id="Reactivar este venue">
        <source></source>
        <translation>Reactivate this venue</translation>
    </message>
    <message id="Pausar este venue">
        <source></source>
        <translation>Pause this venue</translation>
    </message>
    <message id="Desactivarlo sin borrarlo: su QR dice «Este lugar está en pausa» hasta que lo reactives">
        <source></source>
        <translation>Turn it off without deleting it: its QR says “This place is paused” until you reactivate it</translation>
    </message>
    <message id="Borrar este venue…">
        <source></source>
        <translation>Delete this venue…</translation>
    </message>
    <message id="Dónde queda">
        <source></source>
        <translation>Where it is</translation>
    </message>
    <message id="«%@» guardado." numerus="yes">
        <source></source>
        <translation>
            <numerusform>“%@” saved.</numerusform>
            <numerusform>“%@” saved.</numerusform>
        </translation>
    </message>
    <message id="¿Borrar «%@»?" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Delete “%@”?</numerusform>
            <numerusform>Delete “%@”?</numerusform>
        </translation>
    </message>
    <message id="Su QR deja de funcionar. Las peticiones e informes de noches pasadas no se tocan.">
        <source></source>
        <translation>Its QR stops working. Requests and reports of past nights are kept.</translation>
    </message>
    <message id="📍 Estoy en:">
        <source></source>
        <translation>📍 I&apos;m at:</translation>
    </message>
    <message id="Informe de la noche">
        <source></source>
        <translation>Night report</translation>
    </message>
    <message id="Mis clientes">
        <source></source>
        <translation>My customers</translation>
    </message>
    <message id="Avisar a mis fans">
        <source></source>
        <translation>Notify my fans</translation>
    </message>
    <message id="Bajar sus karaokes">
        <source></source>
        <translation>Download their karaokes</translation>
    </message>
    <message id="%@ (en pausa)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ (paused)</numerusform>
            <numerusform>%@ (paused)</numerusform>
        </translation>
    </message>
    <message id="%@ (terminó)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ (ended)</numerusform>
            <numerusform>%@ (ended)</numerusform>
        </translation>
    </message>
    <message id="Nuevo venue…">
        <source></source>
        <translation>New venue…</translation>
    </message>
    <message id="Editar «%@»…" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Edit “%@”…</numerusform>
            <numerusform>Edit “%@”…</numerusform>
        </translation>
    </message>
    <message id="Editar otro">
        <source></source>
        <translation>Edit another</translation>
    </message>
    <message id="Guardado">
        <source></source>
        <translation>Saved</translation>
    </message>
    <message id="¿Cómo se llama y cuál es su logo?">
        <source></source>
        <translation>What is it called and what is its logo?</translation>
    </message>
    <message id="¿Dónde queda?">
        <source></source>
        <translation>Where is it?</translation>
    </message>
    <message id="¿Qué noches tocas ahí?">
        <source></source>
        <translation>Which nights do you play there?</translation>
    </message>
    <message id="Peticiones en este venue">
        <source></source>
        <translation>Requests at this venue</translation>
    </message>
    <message id="Atrás">
        <source></source>
        <translation>Back</translation>
    </message>
    <message id="Estoy tocando aquí ahora">
        <source></source>
        <translation>I&apos;m playing here now</translation>
    </message>
    <message id="Llenar luego">
        <source></source>
        <translation>Fill in later</translation>
    </message>
    <message id="No sale en el directorio (lo puedes cambiar luego).">
        <source></source>
        <translation>It isn&apos;t listed in the directory (you can change that later).</translation>
    </message>
    <message id="La tarjeta del directorio">
        <source></source>
        <translation>The directory card</translation>
    </message>
    <message id="Quedan %lld cosas por llenar: sale «Completa tu venue» hasta que las termines." numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld things left to fill in: “Finish your venue” shows until you&apos;re done.</numerusform>
            <numerusform>%lld things left to fill in: “Finish your venue” shows until you&apos;re done.</numerusform>
        </translation>
    </message>
    <message id="Tu QR para las mesas">
        <source></source>
        <translation>Your QR for the tables</translation>
    </message>
    <message id="¡Listo! Así se ve">
        <source></source>
        <translation>Done! This is how it looks</translation>
    </message>
    <message id="Venue nuevo · paso %lld de 6: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>New venue · step %lld of 6: %@</numerusform>
            <numerusform>New venue · step %lld of 6: %@</numerusform>
        </translation>
    </message>
    <message id="Terminar">
        <source></source>
        <translation>Finish</translation>
    </message>
    <message id="Le llega a %lld fans" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Reaches %lld fan</numerusform>
            <numerusform>Reaches %lld fans</numerusform>
        </translation>
    </message>
    <message id="%lld de 1 envío esta semana" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld of 1 send this week</numerusform>
            <numerusform>%lld of 1 send this week</numerusform>
        </translation>
    </message>
    <message id="%lld de %lld envíos esta semana" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld of %lld sends this week</numerusform>
            <numerusform>%lld of %lld sends this week</numerusform>
        </translation>
    </message>
    <message id=" (prueba)">
        <source></source>
        <translation> (test)</translation>
    </message>
    <message id="%@ · enviados %lld de %lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%@ · sent %lld of %lld</numerusform>
            <numerusform>%@ · sent %lld of %lld</numerusform>
        </translation>
    </message>
    <message id=" · abiertos %lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform> · opened %lld</numerusform>
            <numerusform> · opened %lld</numerusform>
        </translation>
    </message>
    <message id=" · entraron a la página esa noche: %lld" numerus="yes">
        <source></source>
        <translation>
            <numerusform> · visited the page that night: %lld</numerusform>
            <numerusform> · visited the page that night: %lld</numerusform>
        </translation>
    </message>
    <message id="¿Dónde vas a estar?">
        <source></source>
        <translation>Where will you be?</translation>
    </message>
    <message id="Añadir un día">
        <source></source>
        <translation>Add a day</translation>
    </message>
    <message id="Nota corta (opcional)">
        <source></source>
        <translation>Short note (optional)</translation>
    </message>
    <message id="¡Los espero!">
        <source></source>
        <translation>See you there!</translation>
    </message>
    <message id="El correo se llena solo con el logo del venue, el día, la hora, la noche, los especiales y el enlace para pedir.">
        <source></source>
        <translation>The e-mail fills itself in with the venue&apos;s logo, the day, the time, the night, the specials and the link to make requests.</translation>
    </message>
    <message id="Vista previa">
        <source></source>
        <translation>Preview</translation>
    </message>
    <message id="Todavía no se puede enviar: a Vireluna le falta la dirección física al pie del correo.">
        <source></source>
        <translation>You can&apos;t send yet: Vireluna is missing the postal address for the foot of the e-mail.</translation>
    </message>
    <message id="Envíos">
        <source></source>
        <translation>Sends</translation>
    </message>
    <message id="Enviar…">
        <source></source>
        <translation>Send…</translation>
    </message>
    <message id="No se pudo armar.">
        <source></source>
        <translation>Couldn&apos;t put it together.</translation>
    </message>
    <message id="¿Enviar el aviso a %lld fans?" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Send the notice to %lld fan?</numerusform>
            <numerusform>Send the notice to %lld fans?</numerusform>
        </translation>
    </message>
    <message id="Solo le llega a quien marcó que quiere tus avisos. Es tu envío de la semana.">
        <source></source>
        <translation>It only reaches those who said they want your notices. It&apos;s your send for the week.</translation>
    </message>
    <message id="Enviado.">
        <source></source>
        <translation>Sent.</translation>
    </message>
    <message id="No se pudo enviar.">
        <source></source>
        <translation>Couldn&apos;t send.</translation>
    </message>
    <message id="De: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>From: %@</numerusform>
            <numerusform>From: %@</numerusform>
        </translation>
    </message>
    <message id="Asunto: %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Subject: %@</numerusform>
            <numerusform>Subject: %@</numerusform>
        </translation>
    </message>
    <message id="Modo prueba: el correo va solo a %@ y no a tus fans." numerus="yes">
        <source></source>
        <translation>
            <numerusform>Test mode: the e-mail goes only to %@, not to your fans.</numerusform>
            <numerusform>Test mode: the e-mail goes only to %@, not to your fans.</numerusform>
        </translation>
    </message>
    <message id="Informe · %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Report · %@</numerusform>
            <numerusform>Report · %@</numerusform>
        </translation>
    </message>
    <message id="Noche">
        <source></source>
        <translation>Night</translation>
    </message>
    <message id="Para el dueño del local">
        <source></source>
        <translation>For the venue&apos;s owner</translation>
    </message>
    <message id="El dueño ve solo números: nunca nombres de clientes ni correos. Nada se le envía solo: tú le pasas el enlace.">
        <source></source>
        <translation>The owner sees only numbers: never customers&apos; names or e-mails. Nothing is sent to them on its own: you pass them the link.</translation>
    </message>
    <message id="Enseñarle las propinas">
        <source></source>
        <translation>Show them the tips</translation>
    </message>
    <message id="Cambiar el enlace (el viejo deja de servir)">
        <source></source>
        <translation>Change the link (the old one stops working)</translation>
    </message>
    <message id="Crear el enlace privado">
        <source></source>
        <translation>Create the private link</translation>
    </message>
    <message id="Enlace del informe copiado.">
        <source></source>
        <translation>Report link copied.</translation>
    </message>
    <message id="personas pidieron">
        <source></source>
        <translation>people requested</translation>
    </message>
    <message id="peticiones">
        <source></source>
        <translation>requests</translation>
    </message>
    <message id="karaokes cantados">
        <source></source>
        <translation>karaokes sung</translation>
    </message>
    <message id="clientes que repiten">
        <source></source>
        <translation>returning customers</translation>
    </message>
    <message id="propinas verificadas">
        <source></source>
        <translation>verified tips</translation>
    </message>
    <message id="Aparte (no suman): %lld de ATH sin verificar (%@) · %lld que no llegaron (%@)" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Not counted: %lld ATH not yet verified (%@) · %lld that never arrived (%@)</numerusform>
            <numerusform>Not counted: %lld ATH not yet verified (%@) · %lld that never arrived (%@)</numerusform>
        </translation>
    </message>
    <message id="🎵 Las más pedidas">
        <source></source>
        <translation>🎵 Most requested</translation>
    </message>
    <message id="Sin peticiones de música.">
        <source></source>
        <translation>No music requests.</translation>
    </message>
    <message id="🎤 Karaokes cantados">
        <source></source>
        <translation>🎤 Karaokes sung</translation>
    </message>
    <message id="Sin karaoke.">
        <source></source>
        <translation>No karaoke.</translation>
    </message>
    <message id="Sin horas con movimiento.">
        <source></source>
        <translation>No busy hours.</translation>
    </message>
    <message id="⏰ Horas de más movimiento">
        <source></source>
        <translation>⏰ Busiest hours</translation>
    </message>
    <message id="🍹 Especial de esta noche">
        <source></source>
        <translation>🍹 Tonight&apos;s special</translation>
    </message>
    <message id="Bajar sus %lld para la próxima" numerus="yes">
        <source></source>
        <translation>
            <numerusform>Download their %lld for next time</numerusform>
            <numerusform>Download their %lld for next time</numerusform>
        </translation>
    </message>
    <message id=" (lo compartió contigo)">
        <source></source>
        <translation> (shared with you)</translation>
    </message>
    <message id="Menos">
        <source></source>
        <translation>Less</translation>
    </message>
    <message id="🎤 Cantados">
        <source></source>
        <translation>🎤 Sung</translation>
    </message>
    <message id="⭐ Favoritos">
        <source></source>
        <translation>⭐ Favourites</translation>
    </message>
    <message id="Para la próxima">
        <source></source>
        <translation>For next time</translation>
    </message>
    <message id="Recargar">
        <source></source>
        <translation>Reload</translation>
    </message>
    <message id="Todavía no hay clientes con cuenta. Salen aquí cuando alguien guarda sus karaokes con su correo y pide en tus noches.">
        <source></source>
        <translation>No customers with an account yet. They show up here when someone saves their karaokes with their e-mail and makes requests at your nights.</translation>
    </message>
    <message id="No pude cargar tus clientes. Revisa tu conexión y prueba otra vez con Recargar.">
        <source></source>
        <translation>I couldn&apos;t load your customers. Check your connection and try again with Reload.</translation>
    </message>
    <message id="Invitados conectados esta noche (sin cuenta, solo el apodo)">
        <source></source>
        <translation>Guests connected tonight (no account, nickname only)</translation>
    </message>
    <message id="Solo ves a quien pidió en tus noches. El correo, solo si el cliente marcó «Compartir mi contacto».">
        <source></source>
        <translation>You only see people who made requests at your nights. The e-mail only when the customer ticked “Share my contact”.</translation>
    </message>
    <message id="%lld conectados" numerus="yes">
        <source></source>
        <translation>
            <numerusform>%lld connected</numerusform>
            <numerusform>%lld connected</numerusform>
        </translation>
    </message>
    <message id="· 1 visita · última %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>· 1 visit · last %@</numerusform>
            <numerusform>· 1 visit · last %@</numerusform>
        </translation>
    </message>
    <message id="· %lld visitas · última %@" numerus="yes">
        <source></source>
        <translation>
            <numerusform>· %lld visits · last %@</numerusform>
            <numerusform>· %lld visits · last %@</numerusform>
        </translation>
    </message>
    <message id="cliente">
        <source></source>
        <translation>customer</translation>
    </message>
    <message id="Playlists que sigo (barra lateral)">
        <source></source>
        <translation>Playlists I follow (sidebar)</translation>
    </message>
    <message id="El QR sale aquí en cuanto el servicio le dé su dirección a este venue.">
        <source></source>
        <translation>Your QR shows up here as soon as the service gives this venue its address.</translation>
    </message>
    <message id="automática (la de esta computadora)">
        <source></source>
        <translation>automatic (this computer&apos;s)</translation>
    </message>
</context>
</TS>
