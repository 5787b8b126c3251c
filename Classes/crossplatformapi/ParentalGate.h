#pragma once

#include <string>

namespace engine {
class Random;
}

// The grown-ups' check in front of outbound pages: a number from LOWEST to HIGHEST written in
// words ("six hundred and forty-seven") that must be typed on a digit pad. The digits are
// checked as soon as there are as many as the answer has. The right ones pass the gate; wrong
// ones ask a fresh number, and the TRIES-th wrong answer closes the gate. Passed or closed, the
// gate is over and takes no more digits, so a child pressing keys at random gets through at
// most TRIES times in 900 per opening.
class ParentalGate {
public:
    enum class State { Asking, Passed, Closed };

    static constexpr int LOWEST = 100;
    static constexpr int HIGHEST = 999;
    static constexpr int TRIES = 3;

    // A number from LOWEST to HIGHEST drawn from the source, never `previous`.
    static int drawAnswer(engine::Random& random, int previous);

    // Asks a number drawn from the source, never `previous`, so that a gate opened again asks
    // something new. The source must outlive the gate: wrong answers draw from it again.
    ParentalGate(engine::Random& random, int previous);

    int getAnswer() const { return m_answer; }
    // The answer in words.
    const std::string& getQuestion() const { return m_question; }
    // The digits typed so far for this question.
    const std::string& getEntered() const { return m_entered; }
    // How many digits the answer has.
    size_t getAnswerLength() const { return m_answerDigits.size(); }
    int getWrongAnswers() const { return m_wrongAnswers; }
    State getState() const { return m_state; }

    // Adds a digit (0 to 9) while asking and returns the state after it; other digits, or any
    // digit once the gate is over, change nothing.
    State pressDigit(int digit);
    // Ends a gate that is still asking.
    void close();

private:
    void ask(int answer);

    engine::Random& m_random;
    int m_answer = LOWEST;
    std::string m_answerDigits;
    std::string m_question;
    std::string m_entered;
    int m_wrongAnswers = 0;
    State m_state = State::Asking;
};
