"""Stand-in for the ADS1x15 converter library on the simulated board: the
ADS1115 in `ads1115`, its inputs in `analog_in`. Readings come from simboard."""
