#include "Classes/crossplatformapi/ParentalGate.h"

#include "Classes/crossplatformapi/NumberWords.h"
#include "engine/base/Random.h"

namespace {
constexpr uint32_t kSpan = ParentalGate::HIGHEST - ParentalGate::LOWEST + 1;
}  // namespace

int ParentalGate::drawAnswer(engine::Random& random, int previous) {
    const uint32_t drawn = random.nextUInt32() % kSpan;
    int answer = LOWEST + static_cast<int>(drawn);
    if (answer == previous) {
        // The next number round the range instead of a second draw: one draw per question
        // keeps the seeded sequence of everything else the same however the draw falls.
        answer = LOWEST + static_cast<int>((drawn + 1) % kSpan);
    }
    return answer;
}

ParentalGate::ParentalGate(engine::Random& random, int previous) : m_random(random) {
    ask(drawAnswer(m_random, previous));
}

void ParentalGate::ask(int answer) {
    m_answer = answer;
    m_answerDigits = std::to_string(answer);
    m_question = numberInWords(answer);
    m_entered.clear();
}

ParentalGate::State ParentalGate::pressDigit(int digit) {
    if (m_state != State::Asking || digit < 0 || digit > 9) {
        return m_state;
    }
    m_entered += static_cast<char>('0' + digit);
    if (m_entered.size() < m_answerDigits.size()) {
        return m_state;
    }
    if (m_entered == m_answerDigits) {
        m_state = State::Passed;
    } else if (++m_wrongAnswers >= TRIES) {
        m_state = State::Closed;
    } else {
        ask(drawAnswer(m_random, m_answer));
    }
    return m_state;
}

void ParentalGate::close() {
    if (m_state == State::Asking) {
        m_state = State::Closed;
    }
}
