"""Stand-in for the RPi package on the simulated board; see simboard."""
