#pragma once

// The system beep the wide companion sounds when it refuses a switch. Tests install one that counts.
class Pitido
{
public:
    virtual ~Pitido() = default;
    virtual void sonar() = 0;

    static Pitido& actual();
    // Replaces the beep for the whole process; nullptr restores the system's.
    static void instalar(Pitido* pitido);
};
