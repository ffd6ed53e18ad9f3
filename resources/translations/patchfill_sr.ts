<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sr">
<context>
    <name>MainWindow</name>
    <message>
        <source>Open...</source>
        <translation>Отвори...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сачувај</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Спремно</translation>
    </message>
</context>
</TS>
