<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="es_PR">
<context>
    <name></name>
    <message id="Sin internet: este tema no está bajado.">
        <source></source>
        <translation>No internet: this track isn't downloaded.</translation>
    </message>
    <message id="Sin internet · usando tus playlists guardadas">
        <source></source>
        <translation>No internet · using your saved playlists</translation>
    </message>
    <message id="Lo que no está bajado sale en gris.">
        <source></source>
        <translation>What isn't downloaded is greyed out.</translation>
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
</context>
</TS>
