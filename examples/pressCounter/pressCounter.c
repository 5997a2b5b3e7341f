// Counts presses of the board's centre button. The four display digits show the count in decimal,
// the LED matrix shows it as a bar of red LEDs (one more per press, row by row), and a green light
// runs along the bottom row so that the board visibly lives between presses.
#include <stdint.h>

#define LED_MATRIX (*(volatile uint32_t *)0x50000000u)
#define DISPLAY (*(volatile uint32_t *)0x60000000u)
#define INPUT_EVENTS (*(volatile uint32_t *)0x70000004u)

// A store to the LED matrix names a column and a row (15: all of them), the colours it changes and
// the values: bit 16 for one LED, bit 16 + c for column c when it writes a whole row.
#define LED_COLUMN(c) ((uint32_t)(c))
#define LED_ROW(r) ((uint32_t)(r) << 4)
#define LED_ALL 15u
#define LED_RED (1u << 8)
#define LED_GREEN (1u << 9)
#define LED_VALUE(bit) (1u << (16 + (bit)))

#define CENTRE_BUTTON (1u << 5)  // its bit in the events register

enum { ROWS = 10, COLUMNS = 12, BAR_ROWS = ROWS - 1, DIGITS = 4 };

// Segment patterns of 0 to 9, segment a in bit 0 up to segment g in bit 6.
static const uint8_t SEGMENTS[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// The count as decimal digits, most significant first: the core has no divide instruction.
static uint8_t count[DIGITS];
// Where the next press lights its red LED.
static unsigned bar_row, bar_column;

static void add_one(void) {
    for (int i = DIGITS - 1; i >= 0; i--) {
        if (count[i] < 9) {
            count[i]++;
            return;
        }
        count[i] = 0;
    }
}

// The first digit of the display is the byte at the lowest address.
static void show_count(void) {
    uint32_t word = 0;
    for (int i = 0; i < DIGITS; i++)
        word |= (uint32_t)SEGMENTS[count[i]] << (i << 3);
    DISPLAY = word;
}

static void grow_bar(void) {
    LED_MATRIX = LED_COLUMN(bar_column) | LED_ROW(bar_row) | LED_RED | LED_VALUE(0);
    if (++bar_column < COLUMNS)
        return;
    bar_column = 0;
    if (++bar_row < BAR_ROWS)
        return;
    bar_row = 0;
    LED_MATRIX = LED_COLUMN(LED_ALL) | LED_ROW(LED_ALL) | LED_RED;  // a full bar starts again
}

int main(void) {
    unsigned light = 0;
    show_count();
    for (;;) {
        if (INPUT_EVENTS & CENTRE_BUTTON) {
            INPUT_EVENTS = 0;  // clears the latched press
            add_one();
            show_count();
            grow_bar();
        }
        LED_MATRIX = LED_COLUMN(LED_ALL) | LED_ROW(ROWS - 1) | LED_GREEN | LED_VALUE(light);
        light = light + 1 < COLUMNS ? light + 1 : 0;
    }
}
