"""Stand-in for the board-support module `board` on the simulated board:
pin names and the default buses."""

from simboard import _api


class Pin:
    """A header pin; `id` is its Broadcom GPIO number."""

    def __init__(self, pin_id):
        self.id = pin_id

    def __eq__(self, other):
        return isinstance(other, Pin) and other.id == self.id

    def __hash__(self):
        return hash((Pin, self.id))

    def __repr__(self):
        return "board.D%d" % self.id


(D0, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, D11, D12, D13, D14, D15,
 D16, D17, D18, D19, D20, D21, D22, D23, D24, D25, D26, D27) = (Pin(n) for n in range(28))

SDA, SCL = D2, D3
CE1, CE0 = D7, D8
MISO, MOSI = D9, D10
SCK = SCLK = D11
TXD, RXD = D14, D15


@_api("board.I2C")
def I2C():
    """The board's default I2C bus (also logged as busio.I2C(SCL, SDA))."""
    import busio  # here, not at the top: busio imports board for Pin
    return busio.I2C(SCL, SDA)


@_api("board.SPI")
def SPI():
    """The board's default SPI bus (also logged as busio.SPI(SCK, MOSI, MISO))."""
    import busio  # here, not at the top: busio imports board for Pin
    return busio.SPI(SCK, MOSI, MISO)

